// SavedPhotos: what one run knows of the photos saved before into an account
// folder, and the record of those it saves.
//
// The rows of the account folder's archive are read once when the run
// begins and kept in memory: a worker's question "is this photo there?" is a
// lookup and a stat, never a query. Saved photos go to the archive's one
// writer in batches. A photo whose file was linked but whose row was not
// yet written when the program was killed is found again by its bytes: the
// files of an album folder that no row names are its unclaimed copies, and
// a fetched photo equal to one of them takes that file instead of a new one.
//
// Threading: begin() and end() on the thread that runs the download; every
// other method from any worker. The rows load on a thread of their own after
// begin(), while the photo lists are fetched; the first question waits. That
// thread then looks at the files the rows name, folder by folder, so that a
// re-run of a complete folder finds them looked at once its list is read.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "archive/archive_db.h"
#include "archive/archive_writer.h"
#include "download/file_digest.h"

namespace qz {

/// File name of the archive in an account folder.
const char* ArchiveFileName();

/// A photo's identity in the download archive: its key when its list names
/// one (the key stays while the picture address may change between runs:
/// tokens, another size), else its address.
inline const std::string& PhotoIdentity(const std::string& key, const std::string& address) {
  return key.empty() ? address : key;
}

/// What the archive holds of one photo.
enum class SavedForm : unsigned char {
  kNone,     ///< no row, or its file is gone or changed: the photo is to be fetched
  kWhole,    ///< its file, as its row says, of the form its list named
  kSmaller,  ///< its file, of a smaller form than the largest (any size: the
             ///< larger one may have replaced it before the row was updated)
};

/// The file that holds a photo, as the archive knows it.
struct SavedFile {
  std::string name;  ///< UTF-8, in its album folder; empty: no file holds the photo
  int64_t size = -1;
  bool reduced = false;  ///< a smaller form than its largest
};

class SavedPhotos {
 public:
  SavedPhotos();
  ~SavedPhotos();

  /// The tests' kill points of a run (unarmed unless a test build arms it).
  KillSwitch& killSwitch() { return kill_; }

  /// Opens accountFolder's archive (local code page) and reads its rows.
  /// skip false: nothing counts as saved, no copy is taken over, and rows
  /// are still recorded. readOnly (a dry run, or a folder that cannot be
  /// written): the archive is only read, nothing is created or recorded. An
  /// archive that cannot be used leaves the run without skipping and
  /// recording, and a reason for end().
  void begin(const std::string& accountFolder, bool skip, bool readOnly);
  /// For each key of an album's photos, what the archive holds of it (see
  /// SavedForm). Prepares the folder's unclaimed copies when some photo has
  /// none; call before the photos' tasks are queued. An empty key, and
  /// every key when skip is off, has none.
  std::vector<SavedForm> savedOf(const std::string& albumId, const std::string& albumFolder,
                                 const std::vector<std::string>& keys);
  /// The name (local code page) of the file that holds the smaller form of
  /// the photo key of albumFolder, as its row says; false when no row says so.
  bool smallerFile(const std::string& albumFolder, const std::string& key, std::string* name);
  /// True when albumFolder has unclaimed files left, which a photo of its
  /// that is to be fetched may turn out to be (see claimCopy): only such a
  /// photo needs its digest. Call after savedOf for the folder.
  bool mayClaim(const std::string& albumFolder);
  /// An unclaimed file of albumFolder of this size that holds the caller's
  /// bytes, now claimed for the caller: its name (local code page) in
  /// *name. mine gives the digest of the caller's bytes (asked only when
  /// some file has this size); a file of the same digest holds them. Each
  /// unclaimed file is read for its digest at most once a run, by the first
  /// caller of its size that needs it.
  /// likely: the file name (as the file system spells it) the caller's
  /// photo would take first; that file, when it is one of them, is read
  /// before the others, so a re-run after a lost archive reads about one
  /// file per photo.
  bool claimCopy(const std::string& albumFolder, uint64_t size, const std::string& likely,
                 const std::function<bool(FileDigest* digest)>& mine, std::string* name);
  /// Records a photo saved as albumFolder/fileName (local code page);
  /// reduced: the file holds a smaller form than its largest. Replaces the
  /// photo's earlier row.
  void record(const std::string& albumFolder, const std::string& key, const std::string& fileName,
              int64_t size, bool reduced = false);
  /// For each key of albumFolder's photos, the file that holds it: the one
  /// this run recorded, else the one an earlier run's row names when it is
  /// there as the row says. Call before end().
  std::vector<SavedFile> filesOf(const std::string& albumFolder,
                                 const std::vector<std::string>& keys);
  /// Writes what is left and closes the archive. Returns what the user
  /// should be told about the archive (local code page), or empty.
  std::string end();
  /// Starts what end() does on a thread of its own (the last rows written,
  /// the archive closed with its two syncs), so that the run's final sync of
  /// the folder goes on meanwhile; end() then waits for it.
  void endMeanwhile();

 private:
  struct Saved {
    std::string fileName;  // UTF-8
    int64_t size = 0;
    int64_t onDisk = -1;  // the file's size when its folder was looked at; -1: none
    bool reduced = false;
  };
  /// The rows of one album folder, and whether its files were looked at.
  struct FolderRows {
    enum class Look { kNotYet, kRunning, kDone };
    std::unordered_map<std::string, Saved> byKey;
    Look look = Look::kNotYet;
    std::string lookedIn;  // the file-system path the sizes were taken in
  };
  /// The unclaimed files of one size in a folder (names UTF-8).
  struct SameSize {
    std::vector<std::string> unread;                 // digest not taken yet
    std::multimap<FileDigest, std::string> byDigest;  // digest taken
    int reading = 0;  // files being read for their digests
  };
  struct Folder {
    std::string rel;     // name under the account folder, UTF-8
    std::string fsPath;  // file-system path
    std::string albumId;
    std::unordered_set<std::string> named;          // names rows give, UTF-8
    std::unordered_map<int64_t, SameSize> copies;  // unclaimed files by size
    size_t unclaimed = 0;  // files of copies neither claimed nor found unreadable
    bool scanned = false;
    std::unordered_map<std::string, SavedFile> recorded;  // by key, saved by this run
  };

  /// The folder of albumFolder (local code page), made on first use. Call
  /// with mutex_ held.
  Folder& folderOf(const std::string& albumFolder);
  void scan(Folder* folder);
  void unusable(const std::string& what, const std::string& reason);
  /// Opens the archive and reads its rows (on loader_).
  void load(bool readOnly);
  /// Waits until load() has filled the index.
  void waitLoaded(std::unique_lock<std::mutex>& lock);
  /// Takes the sizes of the files rows names in the folder at fsPath, unless
  /// that was done or is being done (then waits for it). lock holds mutex_.
  void lookAt(FolderRows* rows, const std::string& fsPath, std::unique_lock<std::mutex>& lock);
  /// After load(), on loader_: looks at the files of every folder with rows
  /// while the photo lists are fetched and read, until end().
  void lookAtAll();
  /// Stops the loader, writes the rows left and closes the archive.
  void finishAndClose();

  std::mutex mutex_;
  std::condition_variable loadedChanged_;
  std::condition_variable copiesRead_;  // a digest of an unclaimed file taken
  bool loaded_ = true;
  std::thread loader_;
  std::thread ender_;  // endMeanwhile()'s, until end()
  std::string accountFolder_;
  bool skip_ = true;
  bool recording_ = false;
  std::string problem_;  // local code page
  std::string path_;     // UTF-8
  KillSwitch kill_;
  ArchiveDb db_;
  std::unique_ptr<ArchiveWriter> writer_;
  bool stopping_ = false;                                 // end() has begun: lookAtAll() stops
  std::unordered_map<std::string, FolderRows> rows_;      // by folder rel, then by key
  std::unordered_map<std::string, Folder> folders_;       // by rel
  std::unordered_map<std::string, Folder*> byLocalPath_;  // album folder paths
};

}  // namespace qz
