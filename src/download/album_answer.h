// Albums locked by a password (priv 2) or a question (priv 5): the answers
// a run was given, as the service takes them, and what is said of an album
// that could not be opened with them.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "catalogue/current_album_list.h"

namespace qz {

struct AlbumTask;

/// The answers of one run, by album id (UTF-8), each held only as the MD5
/// hex of its UTF-8 bytes. Every method may be called from any thread.
class AlbumAnswers {
 public:
  AlbumAnswers() = default;
  ~AlbumAnswers() { clear(); }
  AlbumAnswers(const AlbumAnswers&) = delete;
  AlbumAnswers& operator=(const AlbumAnswers&) = delete;

  /// Replaces the answers and the notes with those of a request: album id
  /// and answer as typed (local code page). The copies made on the way are
  /// wiped; the request's own texts are its owner's to wipe.
  void set(const std::map<std::string, std::string>& answers);
  /// Wipes the digests and forgets the notes.
  void clear();
  bool has(const std::string& albumId) const;
  /// The query text a list request of album adds: "&question=Q&answer=MD5",
  /// Q its question percent-encoded (UTF-8, empty for a password); empty
  /// when the run has no answer for it.
  std::string query(const CurrentAlbum& album) const;

  /// Lines for the completion message about locked albums (UTF-8), in the
  /// order they were added.
  void addNote(const std::string& line);
  std::vector<std::string> notes() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string> digests_;  // guarded by mutex_
  std::vector<std::string> notes_;              // guarded by mutex_
};

/// Why the run cannot ask for album's lists: empty when it can (the viewer
/// may open it, or it is locked by a password or question the run has an
/// answer to). Else the reason for the failure list (plain English, naming
/// the album's id) and *status the text for people (UTF-8); for an album
/// whose answer was not given, a note saying how to give one is added to
/// answers.
std::string LockedAlbumRefusal(const CurrentAlbum& album, AlbumAnswers& answers,
                               std::string* status);

/// The failure-list reason of an album whose answer the service refused
/// (code -10805); adds the note for the completion message to answers.
std::string WrongAnswerReason(const CurrentAlbum& album, AlbumAnswers& answers);

/// A selected album as its listing gave it (texts UTF-8): its id and name
/// as selected, the rest from its facts.
CurrentAlbum ListedAlbum(const AlbumTask& album);

}  // namespace qz
