// The main window (dialog resource 1000): the controls of its template, the
// album table, the status bar, and the click handlers found by control ID.
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <memory>

#include "app/dialog_units.h"

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace qz {

class AlbumTableOps;
class MainWindowOps;
class QtAlbumTable;
class QtMainWindowOps;
class StatusLine;

class MainWindow final : public QDialog {
  Q_OBJECT

 public:
  /// Builds and initialises the window laid out for dpi (0: the screen's
  /// logical DPI). Registers CloseCommand for control ID 2 first.
  explicit MainWindow(double dpi = 0);
  ~MainWindow() override;

  /// The control with a template ID; nullptr for an unknown ID.
  QWidget* control(int id) const;
  /// The edit with this ID; nullptr when id is not an edit.
  QLineEdit* edit(int id) const;
  QComboBox* saveModeCombo() const { return combo_; }
  StatusLine* statusLine() const { return status_; }
  QTableWidget* albumTable() const { return table_; }

  /// The core's view of this window and of its album table.
  MainWindowOps& windowOps();
  AlbumTableOps& tableOps();

  /// Sets the handler of a control ID (a click, or 2 for the cancel command).
  void registerCommand(int id, std::function<void()> handler);
  /// Runs the handler of id; nothing when it has none (Enter, ID 1).
  void runCommand(int id);

 public slots:
  /// The default command (Enter) has no handler: does nothing.
  void accept() override;
  /// The cancel command (Escape): runs the handler of control ID 2.
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  /// The close box: the handler of control ID 2; the window stays.
  void closeEvent(QCloseEvent* event) override;

 private:
  void initMainWindow();
  void setTitleAndIcon();
  void createControls();
  QWidget* createControl(const struct ControlTemplate& control);
  void registerClickHandlers();
  void setDefaults();
  void createStatusLine();
  void centreOnScreen();

  DialogUnits units_;
  std::map<int, QWidget*> controls_;
  std::map<int, std::function<void()>> commands_;
  QComboBox* combo_ = nullptr;
  StatusLine* status_ = nullptr;
  QTableWidget* table_ = nullptr;
  QtMainWindowOps* windowOps_ = nullptr;  // child of this window
  std::unique_ptr<QtAlbumTable> tableOps_;
};

/// The main window while one exists (the owner of the program's dialogs).
MainWindow* CurrentMainWindow();

}  // namespace qz
