// The main window of qzalbum.exe: dialog resource 1000 with the album table
// (a list view) and the status bar, showing the engine's events. Its buttons
// fill requests from the fields at the click. Calls from other threads are
// carried out on the window thread by a sent message; status texts are
// posted.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/engine_requests.h"
#include "ui/engine_events.h"
#include "ui/engine_requests.h"

namespace qz {

class Engine;
class WinCaptchaDialog;
class WinQrDialog;

class WinWindow final : public EngineEvents {
 public:
  /// The window over engine, made its front end; engine must outlive it.
  explicit WinWindow(Engine& engine);
  ~WinWindow() override;
  /// Creates the window from resource 1000 (its initialisation included).
  bool create(HINSTANCE instance);
  HWND handle() const { return dialog_; }
  /// Runs f on the window thread and waits for it.
  void onWindowThread(const std::function<void()>& f);
  /// Dispatches the messages waiting for this thread; false after WM_QUIT.
  bool pumpMessages();

  // The engine's events.
  void setStatus(int part, const std::string& text) override;
  /// The bar in status part 2 and the line above the status bar (posted).
  void setProgress(int done, int found) override;
  void setProgressDetail(const std::string& text) override;
  void clearAlbums() override;
  void addAlbum(const AlbumRow& row) override;
  /// A box with the message, its English details in Chinese (ChineseMessage).
  void showMessage(const std::string& text, const std::string& title) override;
  /// The runtime error box, as the Qt window's ("运行时错误!" and the message).
  void runtimeError(const std::string& message) override;
  /// On the window thread: the messages pumped while busy() is true, and
  /// once more at the end, so that what the login thread posted before the
  /// wait ended (the QR-code dialog's last state and its closing) is shown.
  void runEventsWhile(const std::function<bool()>& busy) override;
  // The login's dialogs; their buttons call the engine's confirmCode and
  // cancelLogin.
  void verificationImage(const std::string& bytes) override;
  void verificationEnded() override;
  void qrLoginOpened() override;
  void qrCode(const std::string& png) override;
  void qrState(QrState state, const std::string& text) override;
  void qrLoginClosed() override;

  /// The requests as the fields and the table's selection stand now.
  AlbumListRequest albumListRequest();
  DownloadRequest downloadRequest();
  /// Whether the downloads write the album folders' metadata files (on
  /// unless the start options turn them off).
  void setMetadata(bool on) { metadata_ = on; }
  void setGallery(bool on) { gallery_ = on; }
  LoginRequest loginRequest();

  /// Extra dialogs whose keyboard messages the pump hands to them.
  void addDialog(HWND dialog) { dialogs_.push_back(dialog); }

 private:
  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM w, LPARAM l);
  void initialise();
  void command(int id);
  /// The bar at done of found, hidden while found <= 0 (window thread).
  void showProgress(int done, int found);
  /// An edit's text (local code page), read on the window thread.
  std::string editText(int id);
  void setCell(int row, int column, const std::string& text);
  std::vector<int> selectedRows();
  std::string cellText(int row, int column);
  /// What the listing said of the album of a row (none for other rows).
  AlbumFacts factsOf(int row);

  Engine& engine_;
  HWND dialog_ = nullptr;
  HWND table_ = nullptr;
  HWND status_ = nullptr;
  HWND bar_ = nullptr;     // the progress bar, a child of the status bar
  HWND detail_ = nullptr;  // the transfer's bytes, speed and time left
  DWORD thread_ = 0;
  std::vector<HWND> dialogs_;
  static constexpr const char* kSomethingFailed = "操作没有完成";
  // The sentence a message all in English is shown in (ChineseMessage): what
  // the request of the button clicked last does, while it goes.
  std::atomic<const char*> whatFailed_{kSomethingFailed};
  bool metadata_ = true;
  bool gallery_ = true;  // set before the window runs
  std::vector<AlbumFacts> rowFacts_;  // the table's rows', in order; window thread only
  std::unique_ptr<WinCaptchaDialog> captcha_;
  std::unique_ptr<WinQrDialog> qr_;
};

}  // namespace qz
