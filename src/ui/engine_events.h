// What the engine tells whoever shows it: the Qt window, the command line,
// the Windows dialog or a test recorder. Each front end implements
// EngineEvents once; the engine and the layers under it only ever write to
// it, and never read a control of a window.
//
// All texts are byte strings in the local code page.
//
// Threading: every operation may be called from any thread. Implementations
// carry the call out on their own thread where they need to; setStatus and
// setProgress must not make the caller wait for the window thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "ui/engine_results.h"

namespace qz {

/// Status bar parts.
enum StatusPart : int { kStatusLogin = 0, kStatusActivity = 1, kStatusProgress = 2 };

/// Longest text a cell of the album table gives back, in bytes: a selected
/// album's name and id are cut to it.
inline constexpr size_t kCellTextLimit = 259;
/// text cut to kCellTextLimit bytes (the cut may split a double-byte
/// character, as the window's cell read always did).
inline std::string CellText(const std::string& text) { return text.substr(0, kCellTextLimit); }

class EngineEvents {
 public:
  virtual ~EngineEvents() = default;
  /// Sets one status part. Asynchronous is fine: the latest text wins.
  virtual void setStatus(int part, const std::string& text) = 0;
  /// Download progress beside status part 2 (a bar in the window).
  virtual void setProgress(int done, int found) { (void)done, (void)found; }
  /// Bytes, speed and time left of the download (TransferText), given just
  /// before each setProgress; shown where it hides none of the status texts.
  virtual void setProgressDetail(const std::string& text) { (void)text; }
  /// One photo of the run was handled (any worker thread): saved under the
  /// file name savedName of albumFolder when reason is empty, else failed
  /// for reason (plain English; savedName empty). Must not wait.
  virtual void photoHandled(const std::string& albumFolder, const std::string& title,
                            const std::string& savedName, const std::string& reason) {
    (void)albumFolder, (void)title, (void)savedName, (void)reason;
  }
  /// The album table: emptied when a retrieval starts, then one row per album.
  virtual void clearAlbums() = 0;
  virtual void addAlbum(const AlbumRow& row) = 0;
  /// A message box with one OK button and no owner; returns when dismissed.
  virtual void showMessage(const std::string& text, const std::string& title) = 0;
  /// A fatal runtime error of the web layer (local code page): the window
  /// shows its "ERROR" box, the command line prints it. Any thread.
  virtual void runtimeError(const std::string& message) = 0;
  /// Keeps the front end responsive (serving calls from other threads) while
  /// busy() is true; returns once it is false. Tests busy() before waiting.
  virtual void runEventsWhile(const std::function<bool()>& busy) = 0;
  /// What a runEventsWhile waits for may have changed (any thread, must not
  /// wait): a front end that sleeps there looks again at once.
  virtual void wake() {}

  // The ends of requests, as values (any thread). A front end that started
  // the request and waits for it takes the outcome from here, never from a
  // status text.
  /// A login ended: by the verification code, the QR code or cookies.
  virtual void loggedIn(const LoginResult& result) { (void)result; }
  /// A retrieval of the album list ended (its rows came as addAlbum too).
  virtual void albumsListed(const AlbumListResult& result) { (void)result; }
  /// A download run ended (after its completion message).
  virtual void runFinished(const DownloadResult& result) { (void)result; }

  // The verification step of the password login, on the thread that called
  // Engine::login, which then waits in runEventsWhile until the step ends.
  /// Shows the verification dialog (modal) with an empty code field and the
  /// picture decoded from bytes (none when they are no picture), and
  /// returns. Its confirm button hands the code text to Engine::confirmCode,
  /// its close box calls Engine::cancelLogin; either may be called from
  /// within this event.
  virtual void verificationImage(const std::string& bytes) { (void)bytes; }
  /// The step has ended (a code was taken, or the login cancelled): removes
  /// the picture and hides the dialog.
  virtual void verificationEnded() {}

  // The QR-code login of today's service.
  /// Shows the QR dialog without a code, its give-up button armed (which
  /// calls Engine::cancelLogin), and returns; the caller of Engine::login
  /// then waits in runEventsWhile until qrLoginClosed().
  virtual void qrLoginOpened() {}
  /// A new code to scan: the PNG bytes the service sent (login thread).
  virtual void qrCode(const std::string& png) { (void)png; }
  /// The state of the login, with a text for people (UTF-8; login thread).
  virtual void qrState(QrState state, const std::string& text) { (void)state, (void)text; }
  /// The QR-code login has ended: hides the dialog (any thread).
  virtual void qrLoginClosed() {}
};

}  // namespace qz
