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
#include "web/service_dialect.h"

namespace {

/// The window's events passed on to it, the end of the run kept.
class RunRecorder final : public qz::EngineEvents {
 public:
  // Keeps a reference only, so the window's events object must outlive the recorder.
  explicit RunRecorder(qz::EngineEvents& window) : window_(window) {}

  // This and the other callbacks pass their arguments on unchanged, so the window acts as if the
  // engine called it directly. That includes runEventsWhile and wake, which belong together: the
  // window does the waiting, so the window must get the wake-up.
  void setStatus(int part, const std::string& text) override { window_.setStatus(part, text); }
  void setProgress(int done, int found) override { window_.setProgress(done, found); }
  void setProgressDetail(const std::string& text) override { window_.setProgressDetail(text); }
  void photoHandled(const std::string& albumFolder, const std::string& title,
                    const std::string& savedName, const std::string& reason) override {
    window_.photoHandled(albumFolder, title, savedName, reason);
  }
  void clearAlbums() override { window_.clearAlbums(); }
  void addAlbum(const qz::AlbumRow& row) override { window_.addAlbum(row); }
  void showMessage(const std::string& text, const std::string& title) override {
    window_.showMessage(text, title);
  }
  void runtimeError(const std::string& message) override { window_.runtimeError(message); }
  void runEventsWhile(const std::function<bool()>& busy) override { window_.runEventsWhile(busy); }
  void wake() override { window_.wake(); }
  void albumsListed(const qz::AlbumListResult& result) override { window_.albumsListed(result); }
  void runFinished(const qz::DownloadResult& result) override {
    // Copied before the window hears of the end, so the result is kept whatever its handler does.
    run = result;
    window_.runFinished(result);
  }

  qz::DownloadResult run;  // written on the window thread, at the end of the run

 private:
  qz::EngineEvents& window_;
};

}  // namespace

int main(int argc, char** argv) {
  const char* service = nullptr;
  const char* out = nullptr;
  const char* threads = "20";
  // Options are read in pairs, and a last word without a value is never looked at: "--service H:1
  // --out" leaves out null and ends in the usage text. Unknown pairs are skipped, and a repeated
  // option takes its last value.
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
  // Qt sees the program name only, so it neither reads nor removes this command's options.
  // QApplication keeps a reference to the count, so the variable has to live as long as the
  // application does.
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  qz::SilentDesktop desktop;
  qz::EngineOptions options;
  options.dialect = qz::ServiceDialect::kClassic;
  options.service = service;
  qz::Engine engine(options);
  qz::MainWindow window(engine);
  window.setDesktopServices(&desktop);
  RunRecorder recorder(window.windowOps());
  // Installed before the first click, so the listing and the download both report through the
  // recorder.
  engine.setFrontEnd(&recorder);
  window.show();

  window.edit(qz::kFriendNumberEdit)->setText("10001");
  // Command-line arguments arrive in the locale's encoding, so a folder name may hold more than
  // Latin-1.
  window.edit(qz::kSaveFolderEdit)->setText(QString::fromLocal8Bit(out));
  window.edit(qz::kThreadCountEdit)->setText(QString::fromLatin1(threads));
  qobject_cast<QPushButton*>(window.control(1011))->click();
  // The albums have to be in the table before they can be selected, so the window's events are
  // served until the status text announces the end of the listing.
  qz::WaitFor(
      [&] { return window.statusLine()->part(1).startsWith(QStringLiteral("获取QQ相册完毕")); });
  window.albumTable()->selectAll();
  qobject_cast<QPushButton*>(window.control(1018))->click();  // returns after the run

  engine.shutdown();
  // The recorder is declared last and so destroyed first. Giving the engine the window's own
  // events again keeps it from holding a pointer to a dead recorder while the window and the
  // engine are torn down.
  engine.setFrontEnd(&window.windowOps());
  const qz::DownloadResult& run = recorder.run;
  std::fprintf(stderr, "photos: found %d, handled %d, failed %d\n", run.found, run.handled,
               run.failed);
  // A run that found nothing counts as a failure too: found 0 with failed 0 exits with 1, found 20
  // with failed 0 exits with 0.
  return run.failed == 0 && run.found > 0 ? 0 : 1;
}
