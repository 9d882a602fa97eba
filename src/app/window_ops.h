// The engine's events on the Qt main window.
//
// The login's field texts, album rows and message boxes are carried out on
// the window thread, the caller waiting. Status texts and progress never make the caller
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
  /// ms. On another thread: sleeps in short steps until busy() is false.
  void runEventsWhile(const std::function<bool()>& busy) override;

 private:
  bool onWindowThread() const;
  /// Posts one flushPending() unless one is pending. Call with mutex_ held.
  void postFlushLocked();
  /// Shows the latest pending status texts and progress (window thread).
  void flushPending();

  MainWindow* window_;
  std::mutex mutex_;
  std::optional<std::string> pendingStatus_[3];         // guarded by mutex_
  std::optional<std::pair<int, int>> pendingProgress_;  // guarded by mutex_
  std::optional<std::string> pendingDetail_;            // guarded by mutex_
  bool flushPosted_ = false;                            // guarded by mutex_
};

}  // namespace qz
