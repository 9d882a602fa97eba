// SavedPhotos over the archive and the folders' files (folder_files.h).
#include "download/saved_photos.h"

#include <algorithm>
#include <ctime>
#include <system_error>

#include "download/file_system.h"
#include "download/folder_files.h"
#include "download/hidden_file.h"
#include "download/picture_end.h"
#include "download/safe_name.h"
#include "text/code_page.h"
#include "text/shown_path.h"

namespace qz {
namespace {

constexpr int kBusyTimeoutMs = 2000;
constexpr int kBatchMs = 100;

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool HasPhotoSuffix(std::string_view name) {
  for (std::string_view suffix : PhotoFileSuffixes()) {
    if (EndsWith(name, suffix)) return true;
  }
  return false;
}

// A stat is a path lookup in the kernel, a few microseconds each: the
// thousands of a large album are split over a few threads, in runs of at
// least kStatsPerThread names.
constexpr size_t kStatsPerThread = 512;
constexpr size_t kMaxStatThreads = 8;

/// Sizes of the named files of one folder (-1: not a regular file there).
std::vector<int64_t> SizesOf(const FolderFiles& files,
                             const std::vector<const std::string*>& names) {
  std::vector<int64_t> sizes(names.size(), -1);
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t parts = std::min({kMaxStatThreads, cores, names.size() / kStatsPerThread + 1});
  auto statPart = [&](size_t part) {
    const size_t end = names.size() * (part + 1) / parts;
    for (size_t k = names.size() * part / parts; k < end; ++k) sizes[k] = files.sizeOf(*names[k]);
  };
  std::vector<std::thread> helpers;
  size_t started = 1;
  for (; started < parts; ++started) {
    try {
      helpers.emplace_back(statPart, started);
    } catch (const std::system_error&) {
      break;  // no thread to be had: this one does the rest
    }
  }
  statPart(0);
  for (size_t part = started; part < parts; ++part) statPart(part);
  for (std::thread& helper : helpers) helper.join();
  return sizes;
}

/// Why the archive at path (file-system form) is not opened: it, or the
/// journal, log or shared memory beside it, is a symbolic link, which a
/// write would follow out of the folder. Empty when none is.
std::string LinkedArchive(const std::string& path) {
  if (IsLink(path)) return "the archive is a symbolic link; not followed";
  for (const char* tail : {"-journal", "-wal", "-shm"}) {
    if (IsLink(path + tail))
      return std::string("its file ") + ArchiveFileName() + tail +
             " is a symbolic link; not followed";
  }
  return std::string();
}

}  // namespace

const char* ArchiveFileName() { return ".qzalbum.db"; }

SavedPhotos::SavedPhotos() { db_.setKillSwitch(&kill_); }
SavedPhotos::~SavedPhotos() { end(); }

void SavedPhotos::unusable(const std::string& what, const std::string& reason) {
  problem_ = LocalText("下载记录 ") + ShownPath(FileSystemToLocal(path_)) + " " + LocalText(what) + " (" +
             Utf8ToLocal(reason) + ").";
}

void SavedPhotos::begin(const std::string& accountFolder, bool skip, bool readOnly) {
  end();
  std::lock_guard<std::mutex> lock(mutex_);
  accountFolder_ = accountFolder;
  skip_ = skip;
  recording_ = false;
  loaded_ = false;
  problem_.clear();
  stopping_ = false;
  // The last run's rows go on the loader thread once this run's are in and
  // looked at: a re-run does not wait for thousands of frees before its
  // first task is queued.
  auto lastRows = std::move(rows_);
  auto lastFolders = std::move(folders_);
  rows_.clear();
  folders_.clear();
  byLocalPath_.clear();
  path_ = ToFileSystemPath(accountFolder) + "/" + ArchiveFileName();
  // Looking must not create anything: no archive yet means nothing saved.
  if (readOnly && !PathExists(path_)) {
    loaded_ = true;
    return;
  }
  // The rows load while the albums' photo lists are fetched.
  loader_ = std::thread([this, readOnly, lastRows = std::move(lastRows),
                         lastFolders = std::move(lastFolders)]() mutable {
    load(readOnly);
    lastRows.clear();
    lastFolders.clear();
  });
}

void SavedPhotos::load(bool readOnly) {
  std::string err;
  // Straight into the index as they are read; the rows of one folder mostly
  // come one after another.
  std::unordered_map<std::string, FolderRows> byFolder;
  FolderRows* folder = nullptr;
  std::string folderName;
  auto index = [&](ArchiveRow&& row) {
    if (folder == nullptr || row.folder != folderName) {
      folderName = row.folder;
      folder = &byFolder[row.folder];
    }
    folder->byKey[std::move(row.photoKey)] = {std::move(row.fileName), row.size, -1, row.reduced};
  };
  // Opened in the resolved folder: the account folder and the folders above
  // it may be links the user made, the archive and its files may not.
  const std::string path =
      ResolvedFolder(ToFileSystemPath(accountFolder_)) + "/" + ArchiveFileName();
  err = LinkedArchive(path);
  bool ok = err.empty() &&
            (readOnly ? db_.openReadOnly(path, kBusyTimeoutMs, &err)
                      : db_.open(path, kBusyTimeoutMs, &err)) &&
            db_.readEach(index, &err);
  if (!ok) db_.close();
  // The archive and the log and shared memory beside it, which the open
  // has made: SQLite makes them plain files. The log and shared memory go at
  // the last close and come back at the next open, hidden again here.
  if (ok && !readOnly) {
    for (const char* tail : {"", "-wal", "-shm", "-journal"}) HideFile(path + tail);
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ok) unusable("无法使用, 本次没有跳过已有相片, 也没有记录新相片", err);
    rows_.swap(byFolder);
    recording_ = ok && !readOnly;
    loaded_ = true;
    loadedChanged_.notify_all();
  }
  if (skip_) lookAtAll();
}

void SavedPhotos::lookAt(FolderRows* rows, const std::string& fsPath,
                         std::unique_lock<std::mutex>& lock) {
  using Look = FolderRows::Look;
  loadedChanged_.wait(lock, [rows] { return rows->look != Look::kRunning; });
  if (rows->look == Look::kDone && rows->lookedIn == fsPath) return;
  rows->look = Look::kRunning;
  // The rows stay as they are until the next begin(): the files are looked
  // at without the lock, which the workers' records need meanwhile.
  std::vector<Saved*> saved;
  std::vector<const std::string*> names;
  saved.reserve(rows->byKey.size());
  names.reserve(rows->byKey.size());
  for (auto& [key, row] : rows->byKey) {
    saved.push_back(&row);
    names.push_back(&row.fileName);
  }
  lock.unlock();
  std::vector<int64_t> sizes(names.size(), -1);
  FolderFiles files(fsPath);
  if (files.opened()) sizes = SizesOf(files, names);
  lock.lock();
  for (size_t k = 0; k < saved.size(); ++k) saved[k]->onDisk = sizes[k];
  rows->look = Look::kDone;
  rows->lookedIn = fsPath;
  loadedChanged_.notify_all();
}

void SavedPhotos::lookAtAll() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (auto& [rel, rows] : rows_) {
    if (stopping_) return;
    if (rows.look != FolderRows::Look::kNotYet) continue;
    lookAt(&rows, ToFileSystemPath(accountFolder_ + "/" + Utf8ToLocal(rel)), lock);
  }
}

void SavedPhotos::waitLoaded(std::unique_lock<std::mutex>& lock) {
  loadedChanged_.wait(lock, [this] { return loaded_; });
}

SavedPhotos::Folder& SavedPhotos::folderOf(const std::string& albumFolder) {
  auto known = byLocalPath_.find(albumFolder);
  if (known != byLocalPath_.end()) return *known->second;
  std::string prefix = accountFolder_ + "/";
  std::string rel = albumFolder.compare(0, prefix.size(), prefix) == 0
                        ? albumFolder.substr(prefix.size())
                        : albumFolder;
  std::string relUtf8 = LocalToUtf8(rel);
  Folder& folder = folders_[relUtf8];
  folder.rel = relUtf8;
  folder.fsPath = ToFileSystemPath(albumFolder);
  byLocalPath_[albumFolder] = &folder;
  return folder;
}

void SavedPhotos::scan(Folder* folder) {
  folder->scanned = true;
  // Names the archive gives are no unclaimed copies. Gathered here, not when
  // the rows are read: a re-run of a complete folder never scans.
  auto rows = rows_.find(folder->rel);
  if (rows != rows_.end()) {
    for (const auto& [key, saved] : rows->second.byKey) folder->named.insert(saved.fileName);
  }
  ForEachRegularFile(
      folder->fsPath,
      [folder](const char* name) {
        return HasPhotoSuffix(name) && folder->named.count(name) == 0;
      },
      [folder](const char* name, int64_t size) {
        folder->copies[size].unread.push_back(name);
        ++folder->unclaimed;
      });
}

std::vector<SavedForm> SavedPhotos::savedOf(const std::string& albumId,
                                            const std::string& albumFolder,
                                            const std::vector<std::string>& keys) {
  std::vector<SavedForm> saved(keys.size(), SavedForm::kNone);
  std::unique_lock<std::mutex> lock(mutex_);
  waitLoaded(lock);
  Folder& folder = folderOf(albumFolder);
  folder.albumId = albumId;
  if (!skip_) return saved;
  auto rows = rows_.find(folder.rel);
  if (rows != rows_.end()) {
    lookAt(&rows->second, folder.fsPath, lock);
    const auto& byKey = rows->second.byKey;
    for (size_t k = 0; k < keys.size(); ++k) {
      auto it = keys[k].empty() ? byKey.end() : byKey.find(keys[k]);
      if (it == byKey.end() || it->second.onDisk < 0) continue;
      if (it->second.reduced) {
        saved[k] = SavedForm::kSmaller;
      } else if (it->second.onDisk == it->second.size) {
        saved[k] = SavedForm::kWhole;
      }
    }
  }
  const bool fetchSome =
      std::find(saved.begin(), saved.end(), SavedForm::kNone) != saved.end();
  if (fetchSome && !folder.scanned) scan(&folder);
  return saved;
}

bool SavedPhotos::smallerFile(const std::string& albumFolder, const std::string& key,
                              std::string* name) {
  std::unique_lock<std::mutex> lock(mutex_);
  waitLoaded(lock);
  auto rows = rows_.find(folderOf(albumFolder).rel);
  if (rows == rows_.end()) return false;
  auto it = rows->second.byKey.find(key);
  if (it == rows->second.byKey.end() || !it->second.reduced) return false;
  *name = Utf8ToLocal(it->second.fileName);
  return true;
}

std::vector<SavedFile> SavedPhotos::filesOf(const std::string& albumFolder,
                                            const std::vector<std::string>& keys) {
  std::vector<SavedFile> files(keys.size());
  std::unique_lock<std::mutex> lock(mutex_);
  waitLoaded(lock);
  Folder& folder = folderOf(albumFolder);
  auto rows = rows_.find(folder.rel);
  if (rows != rows_.end()) lookAt(&rows->second, folder.fsPath, lock);
  for (size_t k = 0; k < keys.size(); ++k) {
    if (keys[k].empty()) continue;
    auto mine = folder.recorded.find(keys[k]);
    if (mine != folder.recorded.end()) {
      files[k] = mine->second;
      continue;
    }
    if (rows == rows_.end()) continue;
    auto row = rows->second.byKey.find(keys[k]);
    if (row == rows->second.byKey.end()) continue;
    const Saved& saved = row->second;
    if (saved.onDisk == saved.size || (saved.reduced && saved.onDisk >= 0))
      files[k] = {saved.fileName, saved.onDisk, saved.reduced};
  }
  return files;
}

bool SavedPhotos::mayClaim(const std::string& albumFolder) {
  std::unique_lock<std::mutex> lock(mutex_);
  waitLoaded(lock);
  return skip_ && folderOf(albumFolder).unclaimed > 0;
}

bool SavedPhotos::claimCopy(const std::string& albumFolder, uint64_t size,
                            const std::string& likely,
                            const std::function<bool(FileDigest* digest)>& mine,
                            std::string* name) {
  std::unique_lock<std::mutex> lock(mutex_);
  waitLoaded(lock);
  if (!skip_) return false;
  Folder& folder = folderOf(albumFolder);
  auto bucket = folder.copies.find(static_cast<int64_t>(size));
  if (bucket == folder.copies.end()) return false;
  // Files are read without the lock, which the other workers' claims and
  // records need meanwhile. The bucket stays: none is erased in a run.
  SameSize& copies = bucket->second;
  if (copies.unread.empty() && copies.byDigest.empty() && copies.reading == 0) return false;
  lock.unlock();
  FileDigest wanted;
  if (!mine(&wanted)) return false;
  lock.lock();
  for (;;) {
    auto same = copies.byDigest.find(wanted);
    if (same != copies.byDigest.end()) {
      *name = Utf8ToLocal(same->second);
      copies.byDigest.erase(same);
      --folder.unclaimed;
      return true;
    }
    if (!copies.unread.empty()) {
      // The file this photo's name would take first goes before the rest.
      auto next = copies.unread.end() - 1;
      if (!likely.empty()) {
        auto at = std::find(copies.unread.begin(), copies.unread.end(), likely);
        if (at != copies.unread.end()) std::iter_swap(at, next);
      }
      std::string copy = std::move(*next);
      copies.unread.pop_back();
      ++copies.reading;
      lock.unlock();
      FileDigest digest;
      // A file that cannot be read is no copy anyone could take.
      const bool read = DigestOfFile(folder.fsPath + "/" + copy, &digest);
      lock.lock();
      --copies.reading;
      if (read) {
        copies.byDigest.emplace(digest, std::move(copy));
      } else {
        --folder.unclaimed;
      }
      copiesRead_.notify_all();
      continue;
    }
    if (copies.reading == 0) return false;
    // Another worker reads the last unread files: one of them may be this.
    copiesRead_.wait(lock);
  }
}

void SavedPhotos::record(const std::string& albumFolder, const std::string& key,
                         const std::string& fileName, int64_t size, bool reduced) {
  if (key.empty()) return;
  std::string name = LocalToUtf8(fileName);
  std::unique_lock<std::mutex> lock(mutex_);
  waitLoaded(lock);
  Folder& folder = folderOf(albumFolder);
  folder.named.insert(name);
  folder.recorded[key] = {name, size, reduced};
  if (!recording_) return;
  // The writer's thread starts with the first row: a run that saves nothing
  // makes none.
  if (writer_ == nullptr) writer_ = std::make_unique<ArchiveWriter>(&db_, kBatchMs);
  writer_->add({folder.albumId, key, folder.rel, std::move(name), size,
                static_cast<int64_t>(std::time(nullptr)), reduced});
}

void SavedPhotos::finishAndClose() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  if (loader_.joinable()) loader_.join();
  std::unique_ptr<ArchiveWriter> writer;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    writer.swap(writer_);
    recording_ = false;
  }
  std::string err;
  if (writer != nullptr && !writer->finish(&err)) {
    std::lock_guard<std::mutex> lock(mutex_);
    unusable("无法写入, 本次有些相片没有记录, 下次运行会按内容认出它们", err);
  }
  db_.close();
}

void SavedPhotos::endMeanwhile() {
  if (ender_.joinable()) return;
  try {
    ender_ = std::thread([this] { finishAndClose(); });
  } catch (const std::system_error&) {
    finishAndClose();  // no thread to be had: end here and now
  }
}

std::string SavedPhotos::end() {
  if (ender_.joinable()) {
    ender_.join();
  } else {
    finishAndClose();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  std::string problem;
  problem.swap(problem_);
  return problem;
}

}  // namespace qz
