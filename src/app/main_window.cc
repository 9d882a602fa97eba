// The main window.
#include "app/main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTableWidget>

#include "app/album_table.h"
#include "app/command_wiring.h"
#include "app/desktop_services.h"
#include "app/exit_sequence.h"
#include "app/main_window_template.h"
#include "app/program_folder.h"
#include "app/qt_text.h"
#include "app/status_line.h"
#include "app/window_ops.h"
#include "app/working_set.h"
#include "frontend/thread_count_text.h"
#include "ui/engine_requests.h"
#include "engine/engine.h"
#include "engine/secrets.h"
#include "frontend/maker_site.h"

namespace qz {
namespace {

constexpr int kStatusFirstEdge = 60;
constexpr int kStatusSecondEdge = 400;
constexpr int kStatusHeight = 22;

double ScreenDpi() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
}

QFont DialogFont() {
  QFont font;
  font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei"),
                    QStringLiteral("Noto Sans CJK SC")});
  font.setPixelSize(12);
  return font;
}

QLineEdit* CreateEdit(QWidget* parent, const ControlTemplate& control) {
  auto* edit = new QLineEdit(QString::fromUtf8(control.text), parent);
  if (control.style & kDigitsOnly) {
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    edit->setValidator(new QRegularExpressionValidator(digits, edit));
  }
  if (control.style & kPassword) {
    edit->setEchoMode(QLineEdit::Password);
    // A typed password must not end up in a core dump.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [] { KeepProcessPrivate(); });
  }
  if (control.style & kCentred) edit->setAlignment(Qt::AlignCenter);
  return edit;
}

QPushButton* CreateButton(QWidget* parent, const ControlTemplate& control) {
  auto* button = new QPushButton(QString::fromUtf8(control.text), parent);
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

}  // namespace

MainWindow::MainWindow(Engine& engine, double dpi)
    : QDialog(nullptr),
      engine_(engine),
      qtDesktop_(MakeQtDesktopServices()),
      units_(dpi > 0 ? dpi : ScreenDpi()) {
  registerCommand(kCancelCommand, [this] { CloseCommand(*this); });
  initMainWindow();
  engine_.setFrontEnd(windowOps_);
}

MainWindow::~MainWindow() { engine_.setFrontEnd(nullptr); }

DesktopServices& MainWindow::desktop() {
  DesktopServices* services = desktop_.load();
  return services != nullptr ? *services : *qtDesktop_;
}

void MainWindow::setDesktopServices(DesktopServices* services) { desktop_.store(services); }

AlbumListRequest MainWindow::albumListRequest() const {
  return {ToLocalText(edit(kFriendNumberEdit)->text())};
}

LoginRequest MainWindow::loginRequest() const {
  return {ToLocalText(edit(kLoginNumberEdit)->text()), ToLocalSecret(edit(kPasswordEdit)->text())};
}

DownloadRequest MainWindow::downloadRequest() const {
  DownloadRequest request;
  request.account = ToLocalText(edit(kFriendNumberEdit)->text());
  for (int row : tableOps_->selectedRows()) {
    request.albums.push_back(
        {tableOps_->cellText(row, 4), tableOps_->cellText(row, 0), tableOps_->facts(row)});
  }
  request.saveFolder = ToLocalText(edit(kSaveFolderEdit)->text());
  // The count as typed: its leading digits (none: 0, which the run raises to 1).
  request.threads = ParseThreadCount(ToLocalText(edit(kThreadCountEdit)->text()));
  request.naming =
      combo_->currentIndex() == 1 ? PhotoNaming::kByRandomName : PhotoNaming::kByTitle;
  request.metadata = metadata_;
  request.gallery = gallery_;
  return request;
}

void MainWindow::initMainWindow() {
  setTitleAndIcon();
  createControls();
  registerClickHandlers();
  setDefaults();
  createStatusLine();
  table_ = CreateAlbumTable(this, units_);
  tableOps_ = std::make_unique<QtAlbumTable>(table_);
  windowOps_ = new QtWindowEvents(this);
  centreOnScreen();
}

void MainWindow::setTitleAndIcon() {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(units_.sizeToPixels(kDialogWidthUnits, kDialogHeightUnits));
  setSizeGripEnabled(false);
  setFont(DialogFont());
  setWindowTitle(QString::fromUtf8(kProgramTitle) + QStringLiteral("  ") +
                 QString::fromUtf8(kMakerSite));
  const QIcon icon(QStringLiteral(":/qzalbum/qzalbum.png"));
  if (!icon.isNull()) setWindowIcon(icon);
}

void MainWindow::createControls() {
  for (const ControlTemplate& control : MainWindowTemplate()) {
    if (control.kind == ControlKind::kStatusBar) continue;  // placed by createStatusLine
    QWidget* widget = createControl(control);
    widget->setObjectName(QString::number(control.id));
    widget->setGeometry(units_.toPixels(control.x, control.y, control.width, control.height));
    controls_[control.id] = widget;
  }
}

QWidget* MainWindow::createControl(const ControlTemplate& control) {
  const QString text = QString::fromUtf8(control.text);
  switch (control.kind) {
    case ControlKind::kGroupBox:
      return new QGroupBox(text, this);
    case ControlKind::kLabel:
      return new QLabel(text, this);
    case ControlKind::kEdit:
      return CreateEdit(this, control);
    case ControlKind::kButton: {
      QPushButton* button = CreateButton(this, control);
      const int id = control.id;
      connect(button, &QPushButton::clicked, this, [this, id] { runCommand(id); });
      return button;
    }
    case ControlKind::kComboBox:
      combo_ = new QComboBox(this);
      combo_->setEditable(false);
      return combo_;
    case ControlKind::kStatusBar:
      break;
  }
  return new QWidget(this);
}

void MainWindow::registerClickHandlers() {
  commandsOf_ = std::make_unique<WindowCommands>(*this);
  for (const CommandBinding& binding : MainWindowCommands()) {
    registerCommand(binding.id, [this, binding] { (commandsOf_.get()->*binding.handler)(); });
  }
}

void MainWindow::setDefaults() {
  edit(kSaveFolderEdit)->setText(ToQString(WindowSaveFolder()));
  combo_->addItem(QStringLiteral("以标题名方式保存"));
  combo_->addItem(QStringLiteral("以随机名方式保存"));
  combo_->setCurrentIndex(0);
}

void MainWindow::createStatusLine() {
  const int h = units_.pixels(kStatusHeight);
  status_ = new StatusLine(this, units_.pixels(kStatusFirstEdge), units_.pixels(kStatusSecondEdge));
  status_->setObjectName(QString::number(kStatusBar));
  status_->setGeometry(0, height() - h, width(), h);
  status_->setPart(0, QStringLiteral("未登录"));
  controls_[kStatusBar] = status_;
}

void MainWindow::centreOnScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QRect frame(QPoint(0, 0), size());
  frame.moveCenter(screen->availableGeometry().center());
  move(frame.topLeft());
}

QWidget* MainWindow::control(int id) const {
  const auto found = controls_.find(id);
  return found != controls_.end() ? found->second : nullptr;
}

QLineEdit* MainWindow::edit(int id) const { return qobject_cast<QLineEdit*>(control(id)); }

QtWindowEvents& MainWindow::windowOps() { return *windowOps_; }

QtAlbumTable& MainWindow::tableOps() { return *tableOps_; }

void MainWindow::registerCommand(int id, std::function<void()> handler) {
  commands_[id] = std::move(handler);
}

void MainWindow::runCommand(int id) {
  const auto found = commands_.find(id);
  if (found != commands_.end() && found->second) found->second();
}

void MainWindow::accept() {}

void MainWindow::reject() { runCommand(kCancelCommand); }

void MainWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();  // the default command has no handler
    return;
  }
  QDialog::keyPressEvent(event);  // Escape arrives at reject()
}

void MainWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  runCommand(kCancelCommand);
}

}  // namespace qz
