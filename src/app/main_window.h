// The main window (dialog resource 1000): the controls of its template, the
// album table, the status bar, and the click handlers found by control ID.
#pragma once

#include <QDialog>
#include <atomic>
#include <functional>
#include <map>
#include <memory>

#include "app/dialog_units.h"
#include "ui/engine_requests.h"

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace qz {

class DesktopServices;
class Engine;
class EngineEvents;
class QtAlbumTable;
class WindowCommands;
class QtWindowEvents;
class StatusLine;

class MainWindow final : public QDialog {
  Q_OBJECT

 public:
  /// Builds and initialises the window laid out for dpi (0: the screen's
  /// logical DPI), its buttons sending requests to engine, and makes itself
  /// the engine's front end. Registers the close command for control ID 2
  /// first.
  explicit MainWindow(Engine& engine, double dpi = 0);
  ~MainWindow() override;

  /// The control with a template ID; nullptr for an unknown ID.
  QWidget* control(int id) const;
  /// The edit with this ID; nullptr when id is not an edit.
  QLineEdit* edit(int id) const;
  QComboBox* saveModeCombo() const { return combo_; }
  StatusLine* statusLine() const { return status_; }
  QTableWidget* albumTable() const { return table_; }

  /// The engine's events on this window, and its album table.
  QtWindowEvents& windowOps();
  QtAlbumTable& tableOps();
  Engine& engine() { return engine_; }
  /// The desktop services the window's boxes, questions and pickers go to:
  /// the Qt ones unless replaced; null puts them back. Not owned.
  DesktopServices& desktop();
  void setDesktopServices(DesktopServices* services);

  /// The requests as the fields and the table's selection stand now
  /// (window thread): what a click on 1011 or 1018 asks for.
  AlbumListRequest albumListRequest() const;
  DownloadRequest downloadRequest() const;
  /// Whether the downloads write the album folders' metadata files (on
  /// unless the start options turn them off).
  void setMetadata(bool on) { metadata_ = on; }
  void setGallery(bool on) { gallery_ = on; }
  /// What a click on 1006 asks for: the number and password as typed.
  LoginRequest loginRequest() const;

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

  Engine& engine_;
  std::unique_ptr<DesktopServices> qtDesktop_;
  std::atomic<DesktopServices*> desktop_{nullptr};
  DialogUnits units_;
  std::map<int, QWidget*> controls_;
  std::map<int, std::function<void()>> commands_;
  QComboBox* combo_ = nullptr;
  bool metadata_ = true;
  bool gallery_ = true;
  StatusLine* status_ = nullptr;
  QTableWidget* table_ = nullptr;
  QtWindowEvents* windowOps_ = nullptr;  // child of this window
  std::unique_ptr<QtAlbumTable> tableOps_;
  std::unique_ptr<WindowCommands> commandsOf_;
};

}  // namespace qz
