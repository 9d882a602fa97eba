// The engine's events on the Qt main window.
//
// The login's dialogs, album rows and message boxes are carried out on the
// window thread, the caller waiting (the QR-code login thread's updates are
// queued). Status texts and progress never make the caller
// wait: the latest value per part is kept under a lock and one queued update
// is posted when none is pending, so workers writing thousands of texts per
// second are not paced by the window.
#pragma once

#include <QObject>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "ui/engine_events.h"

namespace qz {

class MainWindow;
class QtLoginDialogs;

class QtWindowEvents final : public QObject, public EngineEvents {
 public:
  /// Lives on window's thread, as its child.
  explicit QtWindowEvents(MainWindow* window);
  void setStatus(int part, const std::string& text) override;
  void setProgress(int done, int found) override;
  /// Shown as the progress bar's tooltip, so that status part 2 keeps its text.
  void setProgressDetail(const std::string& text) override;
  void clearAlbums() override;
  void addAlbum(const AlbumRow& row) override;
  void showMessage(const std::string& text, const std::string& title) override;
  /// The "ERROR" box (error icon), on the window thread.
  void runtimeError(const std::string& message) override;
  /// On the window thread: a nested event loop that checks busy() every few
  /// ms, and the login dialogs' queued updates carried out before it
  /// returns. On another thread: sleeps in short steps until busy() is false.
  void runEventsWhile(const std::function<bool()>& busy) override;

  // The login's dialogs; their buttons call the engine's confirmCode and
  // cancelLogin.
  void verificationImage(const std::string& bytes) override;
  void verificationEnded() override;
  void qrLoginOpened() override;
  void qrCode(const std::string& png) override;
  void qrState(QrState state, const std::string& text) override;
  void qrLoginClosed() override;
  /// The login's windows (for tests).
  QtLoginDialogs& loginDialogs() { return *dialogs_; }

 private:
  bool onWindowThread() const;
  /// Posts one flushPending() unless one is pending. Call with mutex_ held.
  void postFlushLocked();
  /// Shows the latest pending status texts and progress (window thread).
  void flushPending();

  MainWindow* window_;
  QtLoginDialogs* dialogs_;  // child of this object
  std::mutex mutex_;
  std::optional<std::string> pendingStatus_[3];         // guarded by mutex_
  std::optional<std::pair<int, int>> pendingProgress_;  // guarded by mutex_
  std::optional<std::string> pendingDetail_;            // guarded by mutex_
  bool flushPosted_ = false;                            // guarded by mutex_
};

}  // namespace qz
