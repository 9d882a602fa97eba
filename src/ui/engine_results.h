// What the engine hands back: the outcome of a request as a value, given
// both as the request's return and as the typed event of its end.
// Texts in the local code page unless marked UTF-8 or plain English.
#pragma once

#include <string>
#include <vector>

#include "ui/engine_requests.h"

namespace qz {

/// One row of the album table: name, type ("公开"...; empty when the list
/// names none), description, photo count, id; and what a download of it
/// needs (carried into the SelectedAlbum when it is selected).
struct AlbumRow {
  std::string name, type, description, count, id;
  AlbumFacts facts;
};

/// The state of a QR-code login, as its dialog shows it.
enum class QrState { kWaiting, kScanned, kExpired, kRefused, kSuccess, kFailed };

/// How a login ended.
enum class LoginOutcome {
  kSucceeded,
  kFailed,     ///< the service refused it or could not be reached (problem says why)
  kCancelled,  ///< the user gave up before anything was sent (no code, dialog closed)
};

struct LoginResult {
  LoginOutcome outcome = LoginOutcome::kCancelled;
  std::string account;   ///< the logged-in number, on success
  std::string nickname;  ///< UTF-8, when the service named one
  std::string problem;   ///< plain English (or the service's UTF-8 message); empty on success
  bool ok() const { return outcome == LoginOutcome::kSucceeded; }
};

/// Why an album list did not come.
enum class ListErrorKind {
  kNone,
  /// The list came in part or not at all; the user was told only to try
  /// again later, text says why (plain English).
  kIncomplete,
  /// The service refused or failed the list; text (UTF-8) is what the user
  /// was shown.
  kFailed,
  /// The request was refused before anything was asked (no number given).
  kRefused,
};

struct ListError {
  ListErrorKind kind = ListErrorKind::kNone;
  std::string text;
  /// Why, in plain English (it may quote the service): what the command
  /// line prints. The same as text for kIncomplete.
  std::string reason;
};

/// The reason a list gives when the service wants a (new) login: a front
/// end that finds it in a reason says how to log in.
inline constexpr char kNotLoggedInReason[] = "not logged in or session expired (code -3000)";

struct AlbumListResult {
  std::vector<AlbumRow> rows;  ///< in table order; empty when the list failed
  ListError error;
  bool ok() const { return error.kind == ListErrorKind::kNone; }
};

/// One photo that was not saved (or saved otherwise than listed), for the
/// failure list.
struct FailedPhoto {
  std::string albumFolder;  // local code page
  std::string title;
  std::string address;
  std::string reason;  // plain English
  bool album = false;  // the entry stands for an album (its list), not one photo
};

/// What one album folder of a download came to.
struct AlbumOutcome {
  std::string id;
  std::string name;    // local code page
  std::string folder;  // local code page
  std::vector<std::string> alsoIds;  // other albums of the same name: one folder, one count
  int listed = 0;   // photos its lists named
  int saved = 0;    // written by this run
  int skipped = 0;  // saved by an earlier run
  int failed = 0;   // not saved
  bool listFailed = false;  // its photo list came short or not at all
};

/// One photo a dry run would fetch.
struct PlannedPhoto {
  std::string albumFolder;  // local code page
  std::string title;
  std::string address;
};

/// One photo of a list (texts in the local code page).
struct ListedPhoto {
  std::string title;
  std::string address;
  std::string key;  ///< the service's id of the photo; empty where the dialect names none
  /// The address is of a smaller form, the lists having named no largest.
  bool reduced = false;
};

struct PhotoListResult {
  std::vector<ListedPhoto> photos;
  bool ok = false;
  std::string error;  ///< plain English, when !ok
};

struct DownloadResult {
  bool started = false;      ///< false: refused (nothing selected, a run going)
  bool poolStarted = true;   ///< false: no worker ran, nothing was fetched
  bool dryRun = false;
  int found = 0;             ///< photos the lists named
  int handled = 0;           ///< photos done with (saved, skipped or failed)
  int saved = 0;             ///< photos this run wrote
  int skipped = 0;           ///< photos an earlier run had saved: not fetched
  int failed = 0;            ///< photos not saved
  int retried = 0;           ///< tries again, all photos
  int albumsFailed = 0;      ///< albums whose photo list could not be fetched (short ones too)
  int albumsShort = 0;       ///< of albumsFailed: lists that brought fewer photos than listed
  int smaller = 0;           ///< photos on disk at a smaller form than their largest
  int enlarged = 0;          ///< smaller photos of before, now replaced by their largest
  bool diskFull = false;
  long long bytes = 0;       ///< photo bodies received
  int threads = 0;           ///< the worker count the run used
  std::vector<FailedPhoto> failures;  ///< photos not saved, with reasons
  std::vector<FailedPhoto> notes;     ///< saved, but not as listed
  std::vector<FailedPhoto> reduced;   ///< saved at a smaller form
  std::vector<PlannedPhoto> planned;  ///< a dry run's photos to fetch
  std::vector<AlbumOutcome> albums;   ///< each album folder's counts, in the albums' order
  std::string failureListPath;   ///< where the failure list went; empty when none
  std::string failureListError;  ///< why it could not be written; empty when it was
  std::string syncError;         ///< why the end-of-run sync failed; empty when it worked
  bool syncOk() const { return syncError.empty(); }
  bool listWritten() const { return failureListError.empty(); }
  /// Everything asked for was done, whole.
  bool whole() const {
    return started && poolStarted && failed == 0 && albumsFailed == 0 && smaller == 0 &&
           syncOk() && listWritten();
  }
};

}  // namespace qz
