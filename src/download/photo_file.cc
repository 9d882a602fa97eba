// PhotoFile: buffered writes into the temporary file, the verdict on the
// picture, and the create-new naming (the system's part: temp_file.h).
#include "download/photo_file.h"

#include <algorithm>
#include <cerrno>

#include "download/file_system.h"
#include "download/folders.h"
#include "download/random_name.h"
#include "download/safe_name.h"
#include "download/temp_file.h"
#include "facilities/system_error.h"
#include "text/code_page.h"

namespace qz {
namespace {

constexpr int kMaxNameDraws = 100;
// Bodies reach the file in writes of this size: small writes cost a system
// call each, one huge write holds the whole photo in memory. It stays below
// malloc's mmap threshold (128 KiB), so that the buffer of every photo
// comes from the heap and not from a fresh mapping.
constexpr std::size_t kChunkBytes = 64u << 10;
// Written bytes are handed to writeback in steps of this size, so that a
// large photo does not pile up dirty pages until the end-of-run sync.
constexpr std::uint64_t kKickBytes = 8u << 20;

/// what failed, with the system's text of why (on Windows its own message,
/// not the errno the error was mapped to).
std::string ErrnoText(const char* what) { return std::string(what) + ": " + LastErrorText(); }

std::string CreateError() { return ErrnoText("cannot create a file in the album folder"); }

/// The name of draw number `draw` (0 is the first choice).
std::string CandidateName(const std::string& stem, PhotoNaming naming, int draw,
                          std::string_view fileSuffix) {
  const std::string kSuffix(fileSuffix);
  if (naming == PhotoNaming::kByRandomName)
    return PortableFileName("", "", MakeRandomName() + kSuffix);
  if (draw == 0) return PortableFileName("", stem, kSuffix);
  return PortableFileName("", stem, "_" + MakeRandomName() + kSuffix);
}

}  // namespace

std::string FirstFileName(const std::string& title, PhotoNaming naming,
                          std::string_view suffix) {
  if (naming == PhotoNaming::kByRandomName) return std::string();
  return CandidateName(SafeNamePart(title), naming, 0, suffix);
}

PhotoFile::~PhotoFile() { close(); }

void PhotoFile::close() {
  CloseTemporary(fd_, tempPath_);
  fd_ = -1;
  tempPath_.clear();
}

bool PhotoFile::open(const std::string& folder, std::string* error) {
  close();
  dir_ = ToFileSystemPath(folder);
  // An album folder that is a link would put the photo where it points.
  if (IsLink(dir_)) {
    *error = "the album folder is a symbolic link; not followed";
    return false;
  }
  if (!FolderTakesFiles(dir_)) {
    *error = CreateError();
    return false;
  }
  buffer_.reserve(kChunkBytes);
  return true;
}

// The file is made with the first bytes written, which for a small photo is
// when it is published: held by its worker (FetchPhoto), that is while the
// next photo's answer is awaited rather than before this photo's request.
bool PhotoFile::flush() {
  if (!writeError_.empty()) return false;
  if (fd_ < 0) {
    fd_ = OpenTemporary(dir_, &tempPath_);
    if (fd_ < 0) {
      diskFull_ = IsDiskFull(errno);
      writeError_ = CreateError();
      return false;
    }
  }
  if (buffer_.empty()) return true;
  if (!WriteAll(fd_, buffer_.data(), buffer_.size())) {
    diskFull_ = IsDiskFull(errno);
    writeError_ = ErrnoText("write failed");
    return false;
  }
  size_ += buffer_.size();
  buffer_.clear();
  if (size_ - kicked_ >= kKickBytes) {
    StartWriteback(fd_, kicked_, size_ - kicked_);
    kicked_ = size_;
  }
  return true;
}

bool PhotoFile::write(const char* data, std::size_t size) {
  if (!writeError_.empty()) return false;
  text_.feed(data, size);
  if (text_.isText()) {
    buffer_.clear();  // judged by its start: no byte of it reaches the disk
    return true;
  }
  picture_.feed(data, size);
  if (digesting_) hash_.update(data, size);
  while (size > 0) {
    std::size_t take = std::min(size, kChunkBytes - buffer_.size());
    buffer_.append(data, take);
    data += take;
    size -= take;
    if (buffer_.size() == kChunkBytes && !flush()) return false;
  }
  return true;
}

bool PhotoFile::restart(std::string* error) {
  buffer_.clear();
  picture_ = PictureEnd();
  text_ = TextBody();
  hash_.reset();
  if (size_ == 0) return true;
  if (!EmptyTemporary(fd_)) {
    *error = ErrnoText("cannot empty the temporary file");
    return false;
  }
  size_ = 0;
  kicked_ = 0;
  return true;
}

void PhotoFile::awaiting() {
  std::function<void()> work = std::move(whileAwaiting_);
  whileAwaiting_ = nullptr;
  if (work) work();
}

bool PhotoFile::accept(const std::string& contentType, std::string* err) {
  if (!writeError_.empty()) {
    *err = writeError_;
    return false;
  }
  return PictureContentType(contentType, err) && text_.notText(err) && picture_.whole(err);
}

bool PhotoFile::publish(const std::string& title, PhotoNaming naming, SavedPhoto* saved,
                        std::string* error) {
  if (!flush()) {
    *error = writeError_;
    return false;
  }
  // A large photo starts its writeback now, without waiting: the disk works
  // while the workers fetch, and the end-of-run sync finds little left. A
  // small one goes with the run's next batch (BatchedWriteback), or is left
  // to that sync: a request per photo cost a fifth of the CPU of a 1 KiB
  // photo on one thread.
  if (size_ >= writebackFromBytes_) {
    StartWriteback(fd_, kicked_, 0);
    kicked_ = size_;
  }
  std::string stem = naming == PhotoNaming::kByTitle ? SafeNamePart(title) : std::string();
  for (int draw = 0; draw < kMaxNameDraws; ++draw) {
    std::string name = CandidateName(stem, naming, draw, picture_.suffix());
    if (LinkTemporary(&fd_, &tempPath_, dir_ + "/" + LocalToUtf8(name))) {
      saved->name = name;
      saved->size = size_;
      close();
      return true;
    }
    if (errno != EEXIST) {
      diskFull_ = IsDiskFull(errno);
      *error = ErrnoText("cannot name the photo file");
      return false;
    }
  }
  *error = "no free file name";
  return false;
}

bool PhotoFile::replace(const std::string& name, SavedPhoto* saved, std::string* error) {
  if (!flush()) {
    *error = writeError_;
    return false;
  }
  if (size_ >= writebackFromBytes_) {
    StartWriteback(fd_, kicked_, 0);
    kicked_ = size_;
  }
  if (!ReplaceWithTemporary(&fd_, &tempPath_, dir_ + "/" + LocalToUtf8(name))) {
    diskFull_ = IsDiskFull(errno);
    *error = ErrnoText("cannot put the larger photo in place of the smaller one");
    return false;
  }
  saved->name = name;
  saved->size = size_;
  close();
  return true;
}

std::uint64_t PhotoFile::writtenSize() { return flush() ? size_ : 0; }

bool PhotoFile::digest(FileDigest* digest) {
  if (!digesting_ || !flush()) return false;
  *digest = hash_.final();
  return true;
}

bool SavePhotoFile(const std::string& folder, const std::string& title, std::string_view bytes,
                   PhotoNaming naming, std::string* savedName, std::string* error) {
  PhotoFile file;
  if (!file.open(folder, error)) return false;
  if (!file.write(bytes.data(), bytes.size())) {
    *error = file.writeError();
    return false;
  }
  SavedPhoto saved;
  if (!file.publish(title, naming, &saved, error)) return false;
  *savedName = saved.name;
  return true;
}

}  // namespace qz
