// What a front end hands the engine: the values of its fields at the moment
// the user clicked (texts in the local code page).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace qz {

/// What the user typed when clicking "登 录".
struct LoginRequest {
  std::string number;    // the QQ number text, as typed
  std::string password;  // the password text, as typed
};

/// The album-list button: the friend number as typed.
struct AlbumListRequest {
  std::string account;
};

/// What expanding an album into its photos needs, as the album list that
/// showed it gave it: a selected album carries it, so that a download does
/// not depend on what a later or earlier listing left behind.
struct AlbumFacts {
  std::string listBase;      ///< classic: the photo-list base address ("http://host/")
  std::string total;         ///< today's: the photo count the list named; empty when none
  std::string priv;          ///< today's: the privacy code
  bool allowAccess = true;   ///< today's: false when this viewer cannot open it
  std::string question;      ///< today's: what a priv 5 album asks; empty when none
  bool listed = false;       ///< true when these facts came from a listing
  // What the album list says of the album, for its metadata file.
  std::string description;   ///< UTF-8, as listed
  std::string type;          ///< the table's type text (UTF-8); empty when none
  std::string count;         ///< the photo count the list named; empty when none
  long long created = -1;    ///< Unix seconds; -1 when not listed
  long long modified = -1;   ///< Unix seconds; -1 when not listed
};

/// One album selected in the table: its id and name as the table shows them.
struct SelectedAlbum {
  std::string id;
  std::string name;
  AlbumFacts facts;
};

/// The most download threads a run uses. Past it more threads stop helping
/// on a loopback benchmark, and each costs a stack and a connection.
inline constexpr int kThreadCountBound = 64;

/// How the saved photos are named.
enum class PhotoNaming { kByTitle, kByRandomName };

struct DownloadRequest {
  std::string account;                // the friend number whose albums are listed
  std::vector<SelectedAlbum> albums;  // in table order; empty: nothing selected
  std::string saveFolder;
  int threads = 20;  ///< as asked; the run uses 1..kThreadCountBound (and says so)
  PhotoNaming naming = PhotoNaming::kByTitle;
  bool skipSaved = true;  ///< photos an earlier run saved are not fetched again
  bool dryRun = false;    ///< list the photos that would be fetched, save nothing
  /// Each album folder gets its metadata file (相册信息.json).
  bool metadata = true;
  /// index.html pages in the account and album folders to look at the
  /// albums in a browser (gallery/gallery.h)
  bool gallery = true;
  /// The password or answer given for a locked album, by album id as in
  /// albums. A secret: the run keeps only its digest while it goes; the
  /// front end wipes these when the download call returns.
  std::map<std::string, std::string> answers;
};

}  // namespace qz
