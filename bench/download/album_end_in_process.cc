// The end-of-run work of the album folders on a large account, inside one
// process: each photo's time set from its list and each folder's metadata
// file written (FinishAlbumFolders), for ALBUMS x PHOTOS saved photos whose
// archive rows are this run's. Times the first pass (every file's time
// changes) and a second (every file has it already, as in a re-run), and the
// metadata alone; prints each in milliseconds.
//
// usage: album_end_bench --dir DIR [--albums N] [--photos N]
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "download/album_folder_end.h"
#include "download/album_metadata.h"
#include "download/saved_photos.h"
#include "text/code_page.h"

namespace qz {
namespace {

// Uses the steady clock, which changes to the system time cannot move, and keeps fractions of a
// millisecond.
double Millis(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
      .count();
}

int Main(int argc, char** argv) {
  std::string dir;
  int albums = 10, photos = 10000;
  // Reads name and value pairs, so a trailing option without a value is ignored. atoi turns a
  // value that is no number into 0.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--dir")) dir = argv[i + 1];
    if (!std::strcmp(argv[i], "--albums")) albums = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--photos")) photos = std::atoi(argv[i + 1]);
  }
  if (dir.empty()) {
    std::fprintf(stderr, "usage: album_end_bench --dir DIR [--albums N] [--photos N]\n");
    return 2;
  }
  const std::string account = dir + "/10001";
  // Deletes everything under DIR/10001, so that the first pass meets only new files whose times
  // still have to be set.
  std::filesystem::remove_all(account);
  std::vector<RecordedFolder> folders;
  SavedPhotos archive;
  // Opened before any photo is recorded and ended only after both passes, which read it.
  archive.begin(account, true, false);
  std::vector<FailedPhoto> failures;
  for (int a = 0; a < albums; ++a) {
    // Folder names are kept in the local code page, as the records and the archive get them, and
    // are turned into UTF-8 just for the file system calls.
    const std::string folder = account + "/" + LocalText("相册 ") + std::to_string(a);
    std::filesystem::create_directories(LocalToUtf8(folder));
    SelectedAlbum album{"a" + std::to_string(a), LocalText("相册 ") + std::to_string(a), {}};
    album.facts.description = "一个很大的相册";
    album.facts.count = std::to_string(photos);
    album.facts.created = 1500000000;
    RecordedFolder record{folder, {album}, {}};
    record.photos.reserve(photos);
    for (int p = 0; p < photos; ++p) {
      const std::string n = std::to_string(p);
      const std::string name = "photo " + n + ".JPG";
      // A real file of one byte, because the passes set times on files on disk. The name is plain
      // ASCII and needs no conversion.
      const int fd = ::open((LocalToUtf8(folder) + "/" + name).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
      if (fd < 0 || ::write(fd, "x", 1) != 1) return 1;
      ::close(fd);
      RecordedPhoto photo;
      photo.title = LocalText("相片 ") + n;
      photo.address = "http://b1.photo.store.qq.com/psb?/abcdefghijklmnop/" + n + ".jpg";
      photo.key = "NDR0LKXPqL1fQgIfYcfvre" + n;
      photo.facts.description = p % 3 == 0 ? "在海边拍的" : "";
      // Every fourth photo (p = 3, 7, 11) gets -1 instead of a time taken and is left with its
      // upload time. The others lie an hour apart: p = 5 gives 1400018000.
      photo.facts.taken = p % 4 == 3 ? -1 : 1400000000 + 3600 * p;
      photo.facts.uploaded = 1500000000 + 60 * p;
      photo.facts.width = 4032;
      photo.facts.height = 3024;
      // Uses the same folder and key as the RecordedPhoto, so that the passes can match each photo
      // to its saved file name.
      archive.record(folder, photo.key, name, 1);
      // Photos 999, 1999 and so on are also listed as failures: 10 per album at the default 10000,
      // none below 1000 photos.
      if (p % 1000 == 999) failures.push_back({folder, photo.title, photo.address, "HTTP 404"});
      // Moved last, because the archive and the failure entry above still read the photo's key,
      // title and address.
      record.photos.push_back(std::move(photo));
    }
    folders.push_back(std::move(record));
  }
  // One factor is widened first, so the product is computed as a long.
  const long total = static_cast<long>(albums) * photos;
  auto start = std::chrono::steady_clock::now();
  FolderEnd first = FinishAlbumFolders(folders, archive, failures, "10001", true, true, 1798862400);
  const double firstMs = Millis(start);
  start = std::chrono::steady_clock::now();
  // The same input again. The files now have their times, so the gap between the two passes shows
  // roughly what setting them costs.
  FolderEnd again = FinishAlbumFolders(folders, archive, failures, "10001", true, true, 1798862400);
  const double againMs = Millis(start);
  start = std::chrono::steady_clock::now();
  size_t bytes = 0;
  for (const RecordedFolder& folder : folders) {
    // The metadata points into folders instead of copying albums and photos, so folders must stay
    // unchanged while it is in use.
    AlbumMetadata metadata{"10001", &folder.albums.front(), "x", {}, 1798862400};
    for (const RecordedPhoto& photo : folder.photos) metadata.photos.push_back({&photo, {}, {}});
    // Only builds the text and writes no file. Summing the sizes uses each result and gives the
    // KiB figure printed below.
    bytes += AlbumMetadataText(metadata).size();
  }
  const double textMs = Millis(start);
  archive.end();
  std::printf("photos %ld  first pass %.0f ms (%d times set)  second pass %.0f ms (%d set)  "
              "metadata text alone %.0f ms (%zu KiB)\n",
              total, firstMs, first.timesSet, againMs, again.timesSet, textMs, bytes >> 10);
  // Checks that each album got its metadata file and no time failed to be set. The timings are
  // already printed by then, so they appear even when this complains.
  if (first.metadataFiles != albums || first.timesFailed != 0) {
    std::fprintf(stderr, "unexpected: %d files, %d times, %d failed\n", first.metadataFiles,
                 first.timesSet, first.timesFailed);
  }
  return 0;
}

}  // namespace
}  // namespace qz

int main(int argc, char** argv) { return qz::Main(argc, argv); }
