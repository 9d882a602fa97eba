// SavedPhotos over the archive and the folders' files (folder_files.h).
#include "download/saved_photos.h"

#include <ctime>

#include "download/folder_files.h"
#include "download/safe_name.h"
#include "text/code_page.h"

namespace qz {
namespace {

constexpr int kBusyTimeoutMs = 2000;
constexpr int kBatchMs = 100;

std::string IndexKey(const std::string& folder, const std::string& key) {
  return folder + '\n' + key;
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

const char* ArchiveFileName() { return ".qzalbum.db"; }

SavedPhotos::SavedPhotos() = default;
SavedPhotos::~SavedPhotos() { end(); }

void SavedPhotos::unusable(const std::string& what, const std::string& reason) {
  problem_ = LocalText("下载记录 ") + Utf8ToLocal(path_) + " " + LocalText(what) + " (" +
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
  saved_.clear();
  folders_.clear();
  byLocalPath_.clear();
  path_ = ToFileSystemPath(accountFolder) + "/" + ArchiveFileName();
  // Looking must not create anything: no archive yet means nothing saved.
  if (readOnly && !PathExists(path_)) {
    loaded_ = true;
    return;
  }
  // The rows load while the albums' photo lists are fetched.
  loader_ = std::thread([this, readOnly] { load(readOnly); });
}

void SavedPhotos::load(bool readOnly) {
  std::string err;
  std::vector<ArchiveRow> rows;
  bool ok = db_.open(path_, kBusyTimeoutMs, &err) && db_.readAll(&rows, &err);
  std::unordered_map<std::string, Saved> saved;
  saved.reserve(rows.size());
  for (ArchiveRow& row : rows) {
    saved[IndexKey(row.folder, row.photoKey)] = {std::move(row.fileName), row.size};
  }
  if (!ok) db_.close();
  std::lock_guard<std::mutex> lock(mutex_);
  if (!ok) unusable("无法使用, 本次没有跳过已有相片, 也没有记录新相片", err);
  saved_.swap(saved);
  recording_ = ok && !readOnly;
  if (recording_) writer_ = std::make_unique<ArchiveWriter>(&db_, kBatchMs);
  loaded_ = true;
  loadedChanged_.notify_all();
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
  std::string prefix = folder->rel + '\n';
  for (const auto& [key, saved] : saved_) {
    if (key.compare(0, prefix.size(), prefix) == 0) folder->named.insert(saved.fileName);
  }
  ForEachRegularFile(
      folder->fsPath,
      [folder](const char* name) {
        return EndsWith(name, ".JPG") && folder->named.count(name) == 0;
      },
      [folder](const char* name, int64_t size) { folder->copies.emplace(size, name); });
}

std::vector<bool> SavedPhotos::savedOf(const std::string& albumId, const std::string& albumFolder,
                                       const std::vector<std::string>& keys) {
  std::vector<bool> saved(keys.size(), false);
  std::unique_lock<std::mutex> lock(mutex_);
  waitLoaded(lock);
  Folder& folder = folderOf(albumFolder);
  folder.albumId = albumId;
  if (!skip_) return saved;
  bool fetchSome = false;
  FolderFiles files(folder.fsPath);
  for (size_t k = 0; k < keys.size(); ++k) {
    auto it = keys[k].empty() ? saved_.end() : saved_.find(IndexKey(folder.rel, keys[k]));
    saved[k] = files.opened() && it != saved_.end() &&
               files.sizeOf(it->second.fileName) == it->second.size;
    fetchSome = fetchSome || !saved[k];
  }
  if (fetchSome && !folder.scanned) scan(&folder);
  return saved;
}

bool SavedPhotos::claimCopy(const std::string& albumFolder, uint64_t size,
                            const std::function<bool(const std::string& path)>& same,
                            std::string* name) {
  std::unique_lock<std::mutex> lock(mutex_);
  waitLoaded(lock);
  if (!skip_) return false;
  Folder& folder = folderOf(albumFolder);
  auto range = folder.copies.equal_range(static_cast<int64_t>(size));
  for (auto it = range.first; it != range.second; ++it) {
    if (!same(folder.fsPath + "/" + it->second)) continue;
    *name = Utf8ToLocal(it->second);
    folder.copies.erase(it);
    return true;
  }
  return false;
}

void SavedPhotos::record(const std::string& albumFolder, const std::string& key,
                         const std::string& fileName, int64_t size) {
  if (key.empty()) return;
  std::string name = LocalToUtf8(fileName);
  std::unique_lock<std::mutex> lock(mutex_);
  waitLoaded(lock);
  Folder& folder = folderOf(albumFolder);
  folder.named.insert(name);
  if (!recording_) return;
  writer_->add({folder.albumId, key, folder.rel, std::move(name), size,
                static_cast<int64_t>(std::time(nullptr))});
}

std::string SavedPhotos::end() {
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
  std::lock_guard<std::mutex> lock(mutex_);
  std::string problem;
  problem.swap(problem_);
  return problem;
}

}  // namespace qz
