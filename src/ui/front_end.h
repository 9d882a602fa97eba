// The seam between the core and whatever shows it: the Qt window, the
// headless command line, or a test recorder.
//
// The core never includes a widget header. Everything it needs of the main
// window (edit texts, status parts, the combo box, message boxes, the album
// table, the wait that keeps the window responsive) goes through these two
// interfaces. All texts are byte strings in the local code page.
//
// Threading: every operation may be called from any thread. Implementations
// carry the call out on their own thread where they need to; setStatus and
// setProgress must not make the caller wait for the window thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qz {

/// Control IDs of the main window that the core reads or writes.
enum ControlId : int {
  kLoginNumberEdit = 1004,
  kPasswordEdit = 1005,
  kFriendNumberEdit = 1010,
  kSaveFolderEdit = 1014,
  kSaveModeCombo = 1017,
  kThreadCountEdit = 1021,
};

/// Status bar parts.
enum StatusPart : int { kStatusLogin = 0, kStatusActivity = 1, kStatusProgress = 2 };

class MainWindowOps {
 public:
  virtual ~MainWindowOps() = default;
  /// Current text of an edit (local code page); empty for an unknown id.
  virtual std::string editText(int id) = 0;
  virtual void setEditText(int id, const std::string& text) = 0;
  /// Sets one status part. Asynchronous is fine: the latest text wins.
  virtual void setStatus(int part, const std::string& text) = 0;
  /// Download progress beside status part 2 (a bar in the window).
  virtual void setProgress(int done, int found) { (void)done, (void)found; }
  /// Bytes, speed and time left of the download (TransferText), given just
  /// before each setProgress; shown where it hides none of the status texts.
  virtual void setProgressDetail(const std::string& text) { (void)text; }
  /// One photo of the run was handled (any worker thread): saved when reason
  /// is empty, else failed for reason (plain English). Must not wait.
  virtual void photoHandled(const std::string& albumFolder, const std::string& title,
                            const std::string& reason) {
    (void)albumFolder, (void)title, (void)reason;
  }
  /// Selected index of combo box 1017.
  virtual int comboIndex() = 0;
  /// A message box with one OK button and no owner; returns when dismissed.
  virtual void showMessage(const std::string& text, const std::string& title) = 0;
  /// Keeps the window responsive (serving calls from other threads) while
  /// busy() is true; returns once it is false. Tests busy() before waiting.
  virtual void runEventsWhile(const std::function<bool()>& busy) = 0;
};

/// The album table's operations (report list view of the main window).
class AlbumTableOps {
 public:
  virtual ~AlbumTableOps() = default;
  virtual void removeAllRows() = 0;
  /// Appends a row whose column 0 shows text; returns its 0-based index.
  virtual int appendRow(const std::string& text) = 0;
  virtual void setCell(int row, int column, const std::string& text) = 0;
  /// 0-based indexes of the selected rows, ascending.
  virtual std::vector<int> selectedRows() = 0;
  /// Text of one cell cut to 259 bytes; empty for a row below 0.
  virtual std::string cellText(int row, int column) = 0;
  virtual int itemData(int row) = 0;
};

/// Installs the front end the core talks to. Call before any command runs;
/// the objects must outlive every thread that uses them.
void InstallFrontEnd(MainWindowOps* window, AlbumTableOps* table);
MainWindowOps& Window();
AlbumTableOps& Table();

}  // namespace qz
