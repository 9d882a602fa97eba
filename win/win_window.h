// The main window of qzalbum.exe: dialog resource 1000 with the album table
// (a list view) and the status bar, as the core's MainWindowOps and
// AlbumTableOps. Calls from other threads are carried out on the window
// thread by a sent message; status texts are posted.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/front_end.h"

namespace qz {

class LoginService;

class WinWindow final : public MainWindowOps, public AlbumTableOps {
 public:
  /// Creates the window from resource 1000 (its initialisation included).
  bool create(HINSTANCE instance);
  HWND handle() const { return dialog_; }
  /// Runs f on the window thread and waits for it.
  void onWindowThread(const std::function<void()>& f);
  /// Dispatches the messages waiting for this thread; false after WM_QUIT.
  bool pumpMessages();

  // MainWindowOps
  std::string editText(int id) override;
  void setEditText(int id, const std::string& text) override;
  void setStatus(int part, const std::string& text) override;
  int comboIndex() override;
  void showMessage(const std::string& text, const std::string& title) override;
  void runEventsWhile(const std::function<bool()>& busy) override;

  // AlbumTableOps
  void removeAllRows() override;
  int appendRow(const std::string& text) override;
  void setCell(int row, int column, const std::string& text) override;
  std::vector<int> selectedRows() override;
  std::string cellText(int row, int column) override;
  int itemData(int row) override;

  /// The login that button 1006 starts; it must outlive the window.
  void useLogin(LoginService* login) { login_ = login; }

  /// Extra dialogs whose keyboard messages the pump hands to them.
  void addDialog(HWND dialog) { dialogs_.push_back(dialog); }

 private:
  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM w, LPARAM l);
  void initialise();
  void command(int id);

  HWND dialog_ = nullptr;
  HWND table_ = nullptr;
  HWND status_ = nullptr;
  DWORD thread_ = 0;
  std::vector<HWND> dialogs_;
  LoginService* login_ = nullptr;
};

/// The window, made once.
WinWindow& MainWin();

}  // namespace qz
