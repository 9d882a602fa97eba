// Writing one photo into its album folder.
//
// The bytes go to an unnamed temporary file in the folder as they arrive,
// in large chunks; the file is linked under its final name only when
// complete, and never over an existing file: an exit in the middle leaves
// no truncated photo, and no photo replaces another. The one exception is
// replace(), which puts the largest form of a photo in place of the smaller
// file saved of it before, in one step.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "download/file_digest.h"
#include "download/picture_end.h"
#include "download/text_body.h"
#include "ui/engine_requests.h"
#include "web/fetch_with_retry.h"

namespace qz {

/// A photo on disk under its final name.
struct SavedPhoto {
  std::string name;  // file name in the album folder, local code page
  std::uint64_t size = 0;
};

/// The name (local code page) a photo of this title whose bytes take this
/// file suffix (PictureEnd::suffix) is published under first, when that
/// name is free; empty for random names.
std::string FirstFileName(const std::string& title, PhotoNaming naming,
                          std::string_view suffix = ".JPG");

/// The temporary file of one photo: filled by FetchWithRetry, then
/// published. Owned by one thread.
class PhotoFile final : public BodyTarget {
 public:
  /// Photos of this size or more start their writeback when complete.
  static constexpr std::uint64_t kWritebackFromBytes = 64u << 10;

  explicit PhotoFile(std::uint64_t writebackFromBytes = kWritebackFromBytes)
      : writebackFromBytes_(writebackFromBytes) {}
  ~PhotoFile() override;  ///< an unpublished file leaves nothing behind
  PhotoFile(const PhotoFile&) = delete;
  PhotoFile& operator=(const PhotoFile&) = delete;

  /// Takes the folder (local code page) that the temporary file is made in
  /// once the first bytes are written; false, with the reason, when the
  /// folder cannot take files.
  bool open(const std::string& folder, std::string* error);

  bool write(const char* data, std::size_t size) override;
  bool restart(std::string* error) override;
  std::string writeError() const override { return writeError_; }
  /// True when the body is not empty, is no text document (by its
  /// contentType or its first bytes) and its picture (of a known format) is
  /// whole, and nothing failed to be written; false with why not.
  bool accept(const std::string& contentType, std::string* err) override;
  /// Runs the work set by setWhileAwaiting, once.
  void awaiting() override;
  /// Work to do once this photo's request has gone out, while its answer is
  /// awaited (null: none).
  void setWhileAwaiting(std::function<void()> work) { whileAwaiting_ = std::move(work); }

  /// True when the photo's writeback was started (a large photo); a small
  /// one is left to the run's batches or its final sync.
  bool writebackStarted() const { return kicked_ > 0; }

  /// True when writing stopped because the disk (or the quota) is full.
  bool diskFull() const { return diskFull_; }

  /// Writes what is buffered and links the file under its final name: the
  /// title or a random text, as naming says, with the suffix ".JPG". A
  /// title already taken gets "_" and a random text; a random name already
  /// taken is drawn again. Names too long for the file system are shortened
  /// at a character boundary. False, with a plain-English reason, when the
  /// photo could not be named.
  bool publish(const std::string& title, PhotoNaming naming, SavedPhoto* saved,
               std::string* error);

  /// Writes what is buffered and puts the file in place of the file name
  /// (local code page) of the folder, in one step: a reader finds the old
  /// file or this one, whole. Only for the larger form of the photo that
  /// file holds. False, with a plain-English reason, when the old file
  /// could not be replaced; it is then as it was.
  bool replace(const std::string& name, SavedPhoto* saved, std::string* error);

  /// The bytes taken so far, written or buffered.
  std::uint64_t receivedSize() const { return size_ + buffer_.size(); }
  /// Writes what is buffered; the bytes the file holds (0 after a write error).
  std::uint64_t writtenSize();
  /// The file name suffix the bytes so far show (PictureEnd::suffix).
  std::string_view suffix() const { return picture_.suffix(); }
  /// Takes the digest of the bytes as they are written from now on: call
  /// before the first write when digest() will be wanted.
  void takeDigest() { digesting_ = true; }
  /// Writes what is buffered; the digest of the bytes the file holds, taken
  /// as they were written (false after a write error, or when takeDigest()
  /// was not called).
  bool digest(FileDigest* digest);

 private:
  bool flush();
  void close();

  int fd_ = -1;
  std::string dir_;       // file-system path of the folder
  std::string tempPath_;  // named temporary file, where O_TMPFILE is missing
  std::string buffer_;    // bytes not yet written
  std::uint64_t size_ = 0;
  std::uint64_t kicked_ = 0;  // bytes handed to writeback so far
  const std::uint64_t writebackFromBytes_;
  std::string writeError_;
  bool diskFull_ = false;
  bool digesting_ = false;
  Sha256 hash_;  // of the bytes taken since the file was last started
  PictureEnd picture_;
  TextBody text_;  // a body that is a text document is not written
  std::function<void()> whileAwaiting_;
};

/// Saves bytes in folder as PhotoFile::publish names them; the name chosen
/// goes to *savedName. False, with a reason, when nothing could be written.
bool SavePhotoFile(const std::string& folder, const std::string& title, std::string_view bytes,
                   PhotoNaming naming, std::string* savedName, std::string* error);

}  // namespace qz
