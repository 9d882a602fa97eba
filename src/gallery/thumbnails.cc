// PrepareThumbnails: the album folder and its .thumbs folder listed once
// each, the missing small pictures made, each written whole.
#include "gallery/thumbnails.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <thread>

#include "download/file_system.h"
#include "download/folder_files.h"
#include "download/hidden_file.h"
#include "download/temp_file.h"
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

bool WantsThumbnail(const PagePhoto& photo) {
  return !photo.file.empty() && !photo.video && ThumbnailReads(photo.file);
}

// The small picture written under its name, replacing an empty one a run
// cut short left. Not synced: a small picture is made again from its photo.
// (WriteListFile's umask read is no call for several threads at once.)
bool SaveThumbnail(const std::string& folder, const std::string& name, const std::string& jpeg) {
  std::string temp;
  int fd = OpenTemporary(folder, &temp);
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, jpeg.data(), jpeg.size()) &&
                  ReplaceWithTemporary(&fd, &temp, folder + "/" + name);
  CloseTemporary(fd, ok ? std::string() : temp);
  return ok;
}

// The threads that make small pictures: decoding is the cost, and photos
// are independent; a few per core's worth, bounded.
int MakerThreads(std::size_t work) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<int>(std::min<std::size_t>({cores, 8, (work + 15) / 16}));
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
  struct Work {
    std::size_t index;
    std::string name;
  };
  std::vector<Work> missing;
  for (std::size_t i = 0; i < record.photos.size(); ++i) {
    const PagePhoto& photo = record.photos[i];
    if (!WantsThumbnail(photo)) continue;
    const auto file = photos.find(photo.file);
    if (file == photos.end()) continue;
    const std::string name = ThumbnailName(photo.file, file->second);
    named.insert(name);
    const auto there = existing.find(name);
    if (there != existing.end() && there->second > 0) {
      out[i] = std::string(ThumbnailFolderName()) + "/" + name;
      ++count->reused;
    } else {
      missing.push_back({i, name});
    }
  }
  if (!missing.empty() && !IsFolder(folder)) {
    MakeFolder(folder);
    HideFile(folder);
  }
  // Each thread takes the next photo; each writes only its own entries of out.
  std::atomic<std::size_t> next{0};
  std::atomic<int> made{0}, failed{0};
  auto maker = [&] {
    std::string jpeg, error;
    for (std::size_t k; (k = next.fetch_add(1)) < missing.size();) {
      const Work& work = missing[k];
      if (MakeThumbnail(albumFolder + "/" + record.photos[work.index].file, kThumbnailBox, &jpeg,
                        &error) &&
          SaveThumbnail(folder, work.name, jpeg)) {
        out[work.index] = std::string(ThumbnailFolderName()) + "/" + work.name;
        ++made;
      } else {
        ++failed;
      }
    }
  };
  std::vector<std::thread> threads;
  for (int t = 1; t < MakerThreads(missing.size()); ++t) threads.emplace_back(maker);
  maker();
  for (std::thread& thread : threads) thread.join();
  count->made += made;
  count->failed += failed;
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
