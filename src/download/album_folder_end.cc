/*
 * Goes through the recorded folders one by one, giving saved photos their times on a few threads
 * and then, when asked, writing the folder's metadata file. The archive's files are matched to the
 * photos by index, the run's failures by address. The times come first because the metadata step
 * moves the file entries away. What goes wrong with a time or a metadata file is put into the
 * FolderEnd, and the next folder is still handled.
 */
#include "download/album_folder_end.h"

#include <atomic>
#include <unordered_map>

#include "download/album_metadata.h"
#include "download/file_system.h"
#include "download/file_time.h"
#include "download/list_time.h"
#include "download/parallel_runs.h"
#include "download/safe_name.h"
#include "download/saved_photos.h"
#include "text/code_page.h"

namespace qz {
namespace {

// Files one thread gives their times, at least.
constexpr size_t kFilesPerRun = 256;

/// The failures of one folder by the address of their photo.
std::unordered_map<std::string, const std::string*> FailuresOf(
    const std::vector<FailedPhoto>& failures, const std::string& folder) {
  // The values point into failures, which must outlive the map. When an address occurs twice,
  // emplace keeps the first reason.
  std::unordered_map<std::string, const std::string*> byAddress;
  for (const FailedPhoto& failure : failures) {
    if (failure.albumFolder == folder && !failure.address.empty())
      byAddress.emplace(failure.address, &failure.reason);
  }
  return byAddress;
}

// The last part of the path: "a/b" gives "b", and a path that ends in a separator gives an empty
// name.
std::string OwnName(const std::string& folder) {
  const size_t cut = folder.find_last_of("/\\");
  return cut == std::string::npos ? folder : folder.substr(cut + 1);
}

}  // namespace

FolderEnd FinishAlbumFolders(const std::vector<RecordedFolder>& folders, SavedPhotos& archive,
                             const std::vector<FailedPhoto>& failures, const std::string& account,
                             bool metadata, bool syncFollows, int64_t now) {
  FolderEnd end;
  for (const RecordedFolder& folder : folders) {
    // The metadata step takes albums.front(), which needs at least one album.
    if (folder.albums.empty()) continue;
    std::vector<std::string> keys;
    keys.reserve(folder.photos.size());
    for (const RecordedPhoto& photo : folder.photos)
      keys.push_back(PhotoIdentity(photo.key, photo.address));
    // files[k] belongs to photos[k], so the keys must stay in the order of the photos. An empty
    // name means there is no file to work on.
    std::vector<SavedFile> files = archive.filesOf(folder.folder, keys);
    const std::string fsFolder = ToFileSystemPath(folder.folder);
    // A folder that is a link took none of its photos, and nothing is
    // written where it points.
    if (IsLink(fsFolder)) continue;
    const auto failed = FailuresOf(failures, folder.folder);
    // A stat and at most one change a file: in runs on a few threads for a
    // large album.
    std::atomic<int> set{0}, unset{0};
    ForEachRun(folder.photos.size(), kFilesPerRun, [&](size_t from, size_t to) {
      // Counted locally and added to the atomics once a run, so the threads do not contend for
      // them at every file. This failed is a number and hides the map of the same name outside.
      int changed = 0, failed = 0;
      for (size_t k = from; k < to; ++k) {
        const PhotoFacts& facts = folder.photos[k].facts;
        // With no taken time and an upload at 1300000000, the file gets 1300000000. With neither,
        // it is left alone and counted nowhere.
        const int64_t time = facts.taken != kNoTime ? facts.taken : facts.uploaded;
        if (time == kNoTime || files[k].name.empty()) continue;
        switch (SetModifiedTime(fsFolder + "/" + files[k].name, time)) {
          case TimeChange::kChanged: ++changed; break;
          case TimeChange::kFailed: ++failed; break;
          case TimeChange::kAlready: break;
        }
      }
      set += changed;
      unset += failed;
    });
    end.timesSet += set.load();
    end.timesFailed += unset.load();
    if (!metadata) continue;
    // Holds a pointer to the folder's first album, and below to its photos, so it must not outlive
    // folder.
    AlbumMetadata file{account, &folder.albums.front(), OwnName(folder.folder), {}, now};
    file.photos.reserve(folder.photos.size());
    for (size_t k = 0; k < folder.photos.size(); ++k) {
      const RecordedPhoto& photo = folder.photos[k];
      // The reason recorded with the photo wins; the run's failure list is asked when there is
      // none.
      std::string failure = photo.failure;
      if (failure.empty()) {
        auto it = failed.find(photo.address);
        if (it != failed.end()) failure = *it->second;
      }
      file.photos.push_back({&photo, std::move(files[k]), std::move(failure)});
    }
    std::string error;
    if (WriteListFile(fsFolder + "/" + LocalToUtf8(AlbumMetadataFileName()),
                      AlbumMetadataText(file), &error, !syncFollows)) {
      ++end.metadataFiles;
    } else if (end.metadataError.empty()) {
      end.metadataError = error;
    }
  }
  return end;
}

}  // namespace qz
