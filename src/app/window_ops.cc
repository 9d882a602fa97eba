// The engine's events on the Qt main window.
#include "app/window_ops.h"

#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <thread>

#include "app/album_table.h"
#include "app/desktop_services.h"
#include "app/main_window.h"
#include "app/on_window_thread.h"
#include "app/qt_text.h"
#include "app/runtime_error_box.h"
#include "app/status_line.h"
#include "engine/engine.h"
#include "login/qt/qt_login_dialogs.h"

namespace qz {
namespace {
// Brings engine events to the widgets on the window thread. Status, progress and detail calls made
// there apply at once; from another thread they store their value under mutex_ and post one flush,
// which later takes the stored values and shows them. Message boxes go through CallOnWindowThread,
// and login events are handed to the dialogs object. runEventsWhile keeps the window responsive
// while its caller waits for work to end.
constexpr int kBusyCheckMs = 3;
}  // namespace

// As a child of window this object lives on the window's thread, which is what onWindowThread
// compares with. The request callbacks keep the bare window pointer, so window must outlive the
// dialogs.
QtWindowEvents::QtWindowEvents(MainWindow* window) : QObject(window), window_(window) {
  LoginDialogRequests requests;
  requests.confirmCode = [window](const std::string& code) { window->engine().confirmCode(code); };
  requests.cancel = [window] { window->engine().cancelLogin(); };
  dialogs_ = new QtLoginDialogs(std::move(requests), this);
}

bool QtWindowEvents::onWindowThread() const { return QThread::currentThread() == thread(); }

void QtWindowEvents::clearAlbums() { window_->tableOps().removeAllRows(); }

void QtWindowEvents::addAlbum(const AlbumRow& row) { window_->tableOps().addAlbum(row); }

void QtWindowEvents::setStatus(int part, const std::string& text) {
  if (part < 0 || part > 2) return;
  if (onWindowThread()) {
    {
      // The lock covers only the reset and not the widget call, so workers are not held up by it.
      // A flush already posted then finds this slot empty and leaves the newer text alone.
      std::lock_guard<std::mutex> lock(mutex_);
      pendingStatus_[part].reset();  // this newer text wins over a queued one
    }
    window_->statusLine()->setPart(part, ToQString(text));
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // Replaces an older text not shown yet: three quick calls for part 1 can end in one update with
  // the third text.
  pendingStatus_[part] = text;
  postFlushLocked();
}

void QtWindowEvents::setProgress(int done, int found) {
  if (onWindowThread()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pendingProgress_.reset();
    }
    window_->statusLine()->setProgress(done, found);
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  pendingProgress_ = std::make_pair(done, found);
  postFlushLocked();
}

void QtWindowEvents::setProgressDetail(const std::string& text) {
  if (onWindowThread()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pendingDetail_.reset();
    }
    window_->statusLine()->setProgressDetail(ToQString(text));
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  pendingDetail_ = text;
  postFlushLocked();
}

void QtWindowEvents::postFlushLocked() {
  if (flushPosted_) return;
  flushPosted_ = true;
  // With this as the context object, the flush runs on its thread, and Qt drops it if the object
  // is destroyed first.
  QMetaObject::invokeMethod(
      this, [this] { flushPending(); }, Qt::QueuedConnection);
}

void QtWindowEvents::flushPending() {
  std::optional<std::string> status[3];
  std::optional<std::pair<int, int>> progress;
  std::optional<std::string> detail;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int part = 0; part < 3; ++part) status[part].swap(pendingStatus_[part]);
    progress.swap(pendingProgress_);
    detail.swap(pendingDetail_);
    // Cleared under the same lock as the swaps, so a value stored afterwards posts a new flush and
    // is not left waiting without one.
    flushPosted_ = false;
  }
  StatusLine* line = window_->statusLine();
  for (int part = 0; part < 3; ++part) {
    if (status[part]) line->setPart(part, ToQString(*status[part]));
  }
  if (detail) line->setProgressDetail(ToQString(*detail));
  if (progress) line->setProgress(progress->first, progress->second);
}

void QtWindowEvents::showMessage(const std::string& text, const std::string& title) {
  const QString shownText = ToQString(text), shownTitle = ToQString(title);
  // Capturing by reference works because the caller waits here until the box is done; the two
  // strings live on its stack.
  CallOnWindowThread(this, [this, &shownText, &shownTitle] {
    window_->desktop().showMessage(shownText, shownTitle, MessageIcon::kNone);
  });
}

void QtWindowEvents::runtimeError(const std::string& message) {
  const QString text = RuntimeErrorText(message);
  CallOnWindowThread(this, [this, text] {
    window_->desktop().showMessage(text, QStringLiteral("ERROR"), MessageIcon::kError);
  });
}

void QtWindowEvents::runEventsWhile(const std::function<bool()>& busy) {
  if (!onWindowThread()) {
    while (busy()) std::this_thread::sleep_for(std::chrono::milliseconds(kBusyCheckMs));
    return;
  }
  if (busy()) {
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(kBusyCheckMs);
    // The timer fires inside the loop, so busy() is called on the window thread between other
    // events, and the first false ends the wait.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
      if (!busy()) loop.quit();
    });
    timer.start();
    // Other window events, clicks included, are handled in here, so window state may have changed
    // when exec() returns.
    loop.exec();
  }
  // What the login thread queued before the wait ended (the QR-code
  // window's last state and its hiding) is shown before the caller goes on.
  dialogs_->deliverQueued();
}

void QtWindowEvents::verificationImage(const std::string& bytes) {
  dialogs_->verificationImage(bytes);
}

void QtWindowEvents::verificationEnded() { dialogs_->verificationEnded(); }

void QtWindowEvents::qrLoginOpened() { dialogs_->qrLoginOpened(); }

void QtWindowEvents::qrCode(const std::string& png) { dialogs_->qrCode(png); }

void QtWindowEvents::qrState(QrState /*state*/, const std::string& text) {
  dialogs_->qrState(text);
}

void QtWindowEvents::qrLoginClosed() { dialogs_->qrLoginClosed(); }

}  // namespace qz
