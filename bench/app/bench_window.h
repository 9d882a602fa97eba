// What the window benchmarks share: desktop services that answer message
// boxes without showing them, and a wait that keeps the window serving.
#pragma once

#include <QEventLoop>
#include <QTimer>
#include <functional>

#include "app/desktop_services.h"

namespace qz {

class SilentDesktop final : public DesktopServices {
 public:
  void showMessage(const QString&, const QString&, MessageIcon) override {}
  bool askYesNo(const QString&, const QString&) override { return false; }
  QString chooseFolder(QWidget*, const QString&, const QString&) override { return QString(); }
  bool askAlbumAnswer(QWidget*, const QString&, const QString&, QString*) override {
    return false;
  }
  void openAddress(const QString&) override {}
  void endProcess(int) override {}
};

/// Runs the window thread's events until done() is true (checked every 2 ms).
inline void WaitFor(const std::function<bool()>& done) {
  QEventLoop loop;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  timer.start(2);
  if (!done()) loop.exec();
}

}  // namespace qz
