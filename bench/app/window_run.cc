// One download through the window, as a command: lists the albums of
// 10001, selects them all and presses the download button, on the offscreen
// platform. The download benchmark runs it beside the headless front end.
//
// usage: qzalbum-window-run --service HOST:PORT --out DIR [--threads N]
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <functional>

#include "app/desktop_services.h"
#include "app/main_window.h"
#include "app/main_window_template.h"
#include "app/status_line.h"
#include "app/window_ops.h"
#include "bench/app/bench_window.h"
#include "engine/engine.h"
#include "ui/engine_events.h"
#include "web/endpoints.h"

int main(int argc, char** argv) {
  const char* service = nullptr;
  const char* out = nullptr;
  const char* threads = "20";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--service") == 0) service = argv[i + 1];
    if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    if (std::strcmp(argv[i], "--threads") == 0) threads = argv[i + 1];
  }
  if (service == nullptr || out == nullptr) {
    std::fprintf(stderr, "usage: qzalbum-window-run --service HOST:PORT --out DIR [--threads N]\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  qz::SilentDesktop desktop;
  qz::Engine engine;
  engine.web().setServiceOverride(service);
  qz::MainWindow window(engine);
  window.setDesktopServices(&desktop);
  window.show();

  window.edit(qz::kFriendNumberEdit)->setText("10001");
  window.edit(qz::kSaveFolderEdit)->setText(QString::fromLocal8Bit(out));
  window.edit(qz::kThreadCountEdit)->setText(QString::fromLatin1(threads));
  qobject_cast<QPushButton*>(window.control(1011))->click();
  qz::WaitFor(
      [&] { return window.statusLine()->part(1).startsWith(QStringLiteral("获取QQ相册完毕")); });
  window.albumTable()->selectAll();
  qobject_cast<QPushButton*>(window.control(1018))->click();  // returns after the run

  engine.downloader().tasks().pool().stop(0);
  const qz::DownloadRun& run = engine.lastRun();
  std::fprintf(stderr, "photos: found %d, handled %d, failed %d\n", run.PhotosFound.load(),
               run.PhotosDone.load(), run.PhotosFailed.load());
  return run.PhotosFailed.load() == 0 && run.PhotosFound.load() > 0 ? 0 : 1;
}
