// PrepareThumbnails: the album folder and its .thumbs folder listed once
// each, the missing small pictures made, each written whole.
#include "gallery/thumbnails.h"

#include <map>
#include <set>

#include "download/file_system.h"
#include "download/folder_files.h"
#include "download/hidden_file.h"
#include "facilities/sha256.h"
#include "gallery/thumbnail.h"

namespace qz {
namespace {

// The small picture's name: a digest of what makes it, so that a photo
// replaced by another of the same name gets a new one.
std::string ThumbnailName(const std::string& file, int64_t size) {
  const std::string key = file + '\n' + std::to_string(size) + '\n' + std::to_string(kThumbnailBox);
  Sha256 hash;
  hash.update(key.data(), key.size());
  const Sha256::Digest digest = hash.final();
  static const char kHex[] = "0123456789abcdef";
  std::string name;
  for (int i = 0; i < 10; ++i) {
    name += kHex[digest[i] >> 4];
    name += kHex[digest[i] & 0xF];
  }
  return name + ".jpg";
}

bool WantsThumbnail(const RecordedPhoto& photo) {
  return !photo.file.empty() && !photo.video && ThumbnailReads(photo.file);
}

std::map<std::string, int64_t> FileSizes(const std::string& folder) {
  std::map<std::string, int64_t> sizes;
  ForEachRegularFile(
      folder, [](const char*) { return true; },
      [&](const char* name, int64_t size) { sizes[name] = size; });
  return sizes;
}

}  // namespace

const char* ThumbnailFolderName() { return ".thumbs"; }

std::vector<std::string> PrepareThumbnails(const std::string& albumFolder,
                                           const AlbumRecord& record, ThumbnailCount* count) {
  std::vector<std::string> out(record.photos.size());
  const std::string folder = albumFolder + "/" + ThumbnailFolderName();
  const std::map<std::string, int64_t> photos = FileSizes(albumFolder);
  const std::map<std::string, int64_t> existing = FileSizes(folder);
  std::set<std::string> named;
  bool folderMade = IsFolder(folder);
  for (std::size_t i = 0; i < record.photos.size(); ++i) {
    const RecordedPhoto& photo = record.photos[i];
    if (!WantsThumbnail(photo)) continue;
    const auto file = photos.find(photo.file);
    if (file == photos.end()) continue;
    const std::string name = ThumbnailName(photo.file, file->second);
    named.insert(name);
    const std::string address = std::string(ThumbnailFolderName()) + "/" + name;
    const auto there = existing.find(name);
    if (there != existing.end() && there->second > 0) {
      out[i] = address;
      ++count->reused;
      continue;
    }
    std::string jpeg, error;
    if (!MakeThumbnail(albumFolder + "/" + photo.file, kThumbnailBox, &jpeg, &error)) {
      ++count->failed;
      continue;
    }
    if (!folderMade) {
      folderMade = MakeFolder(folder) || IsFolder(folder);
      HideFile(folder);
    }
    if (!WriteListFile(folder + "/" + name, jpeg, &error)) {
      ++count->failed;
      continue;
    }
    out[i] = address;
    ++count->made;
  }
  for (const auto& [name, size] : existing) {
    if (named.count(name) != 0) continue;
    RemovePlainFile(folder + "/" + name);
    ++count->removed;
  }
  return out;
}

std::string ExistingThumbnail(const std::string& albumFolder, const AlbumRecord& record,
                              std::size_t index) {
  if (index >= record.photos.size() || !WantsThumbnail(record.photos[index])) return {};
  const std::string& file = record.photos[index].file;
  FolderFiles photos(albumFolder);
  const int64_t size = photos.sizeOf(file);
  if (size < 0) return {};
  const std::string name = ThumbnailName(file, size);
  FolderFiles thumbs(albumFolder + "/" + ThumbnailFolderName());
  if (thumbs.sizeOf(name) <= 0) return {};
  return std::string(ThumbnailFolderName()) + "/" + name;
}

}  // namespace qz
