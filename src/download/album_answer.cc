// The answers of locked albums: hashed as they come in, sent as the list
// requests' question and answer, and the texts of an album left locked.
#include "download/album_answer.h"

#include "download/task_queue.h"
#include "facilities/erase_secret.h"
#include "facilities/md5_digest.h"
#include "text/code_page.h"
#include "web/query_value.h"

namespace qz {
namespace {

// Tells the two kinds of lock apart and nothing more: every priv other than "2" counts as a
// question here, so whether the album is locked at all must come from LockedByAnswer.
bool ByPassword(const CurrentAlbum& album) { return album.priv == "2"; }

/// "相册 [ name ]" as the status texts name an album.
std::string AlbumShown(const CurrentAlbum& album) { return "相册 [ " + album.name + " ]"; }

// For an album with id A1 and priv "2" this gives "--answer A1=PASSWORD".
std::string HowToAnswer(const CurrentAlbum& album) {
  return "--answer " + album.id + (ByPassword(album) ? "=PASSWORD" : "=ANSWER");
}

}  // namespace

void AlbumAnswers::set(const std::map<std::string, std::string>& answers) {
  // Converted and hashed into a local map before the lock is taken, so other threads wait just for
  // the swap.
  std::map<std::string, std::string> digests;
  for (const auto& [id, answer] : answers) {
    std::string utf8 = LocalToUtf8(answer);
    digests[LocalToUtf8(id)] = Md5Hex(utf8);
    // The typed answer is in clear in this copy, so it is wiped as soon as its digest exists.
    WipeText(&utf8);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // Must come before the swap: the old digests then go to the local map, whose destructor frees
  // their memory without overwriting it.
  for (auto& entry : digests_) WipeText(&entry.second);
  digests_.swap(digests);
  notes_.clear();
}

void AlbumAnswers::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& entry : digests_) WipeText(&entry.second);
  digests_.clear();
  notes_.clear();
}

// albumId must be UTF-8, as set() converts the keys. An answer given as empty text still counts as
// given, since its digest is stored too.
bool AlbumAnswers::has(const std::string& albumId) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return digests_.count(albumId) != 0;
}

std::string AlbumAnswers::query(const CurrentAlbum& album) const {
  if (!LockedByAnswer(album)) return {};
  std::lock_guard<std::mutex> lock(mutex_);
  // Looked up and copied under one lock, as set() on another thread may swap the map and leave the
  // iterator dangling.
  const auto found = digests_.find(album.id);
  if (found == digests_.end()) return {};
  return "&question=" + QueryValue(album.question) + "&answer=" + found->second;
}

void AlbumAnswers::addNote(const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  notes_.push_back(line);
}

std::vector<std::string> AlbumAnswers::notes() const {
  // The copy is made under the lock, so the caller can go through it while other threads add
  // notes.
  std::lock_guard<std::mutex> lock(mutex_);
  return notes_;
}

std::string LockedAlbumRefusal(const CurrentAlbum& album, AlbumAnswers& answers,
                               std::string* status) {
  // The album's own access comes first: a viewer who may open it needs no answer. *status is left
  // as it was here. has() and addNote() each lock the mutex themselves, and it is not recursive,
  // so no lock may be held around them.
  if (album.allowAccess || (LockedByAnswer(album) && answers.has(album.id))) return {};
  if (!LockedByAnswer(album)) {
    *status = AlbumShown(album) + " 无权访问.";
    return "no access: the album is locked for this viewer";
  }
  *status = AlbumShown(album) +
            (ByPassword(album) ? " 已加密,没有给出密码" : " 要回答问题,没有给出答案") +
            " (命令行: " + HowToAnswer(album) + "; 窗口: 下载时回答提问).";
  answers.addNote(*status);
  return std::string(ByPassword(album) ? "locked by a password, none given"
                                       : "locked by a question, no answer given") +
         " (album " + album.id + "): give it with " + HowToAnswer(album) +
         ", or answer the window's question";
}

std::string WrongAnswerReason(const CurrentAlbum& album, AlbumAnswers& answers) {
  // The service can send this code for an album the run had no answer to, so the texts tell the
  // two cases apart.
  const bool given = answers.has(album.id);
  answers.addNote(AlbumShown(album) + (ByPassword(album) ? " 的密码不对" : " 的答案不对") +
                  (given ? "" : ",没有给出") + " (code -10805).");
  return std::string("photo list: ") +
         (given ? "wrong password or answer" : "locked, no password or answer given") + " (album " +
         album.id + ", code -10805)";
}

CurrentAlbum ListedAlbum(const AlbumTask& album) {
  CurrentAlbum listed;
  // In UTF-8 the id matches the keys of AlbumAnswers, so has() and query() find it.
  listed.id = LocalToUtf8(album.id);
  listed.name = LocalToUtf8(album.name);
  listed.total = album.facts.total;
  listed.priv = album.facts.priv;
  listed.allowAccess = album.facts.allowAccess;
  listed.question = album.facts.question;
  return listed;
}

}  // namespace qz
