// End-to-end download time through the window (the download button, with the
// window thread waiting in its nested loop) against the headless front end,
// both against qzalbum-sim on loopback with a generated corpus.
//
// Run from the build directory: bin/app_window_download_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/desktop_services.h"
#include "app/main_window.h"
#include "app/main_window_template.h"
#include "app/status_line.h"
#include "app/window_ops.h"
#include "bench/app/bench_window.h"
#include "engine/engine.h"
#include "ui/engine_events.h"
#include "web/service_dialect.h"

namespace qz {
namespace {

// One generated account. The name only ends the benchmark's name, while generate is handed as it
// is to the simulator: "1,2000,102400" is one album of 2000 photos of 102400 bytes, 100 KiB each.
struct Corpus {
  const char* name;
  const char* generate;  // ALBUMS,PHOTOS,BYTES
};

// The simulator and the command line are looked up beside this executable, whatever the working
// directory. Qt knows this path only once the QApplication exists, so main builds that first.
QString BinDir() { return QCoreApplication::applicationDirPath(); }

/// Starts qzalbum-sim with a generated corpus; returns its port or 0.
int StartSim(QProcess* sim, const Corpus& corpus) {
  // No port is chosen here: 0 is passed, and the first line the simulator prints is read as the
  // port.
  sim->start(BinDir() + "/qzalbum-sim", {"--port", "0", "--generate", corpus.generate});
  if (!sim->waitForStarted(10000) || !sim->waitForReadyRead(10000)) return 0;
  // toInt gives 0 for a line that is no number, which callers take as a failed start.
  return sim->readLine().trimmed().toInt();
}

void ListAndSelectAll(MainWindow& window) {
  window.edit(kFriendNumberEdit)->setText("10001");
  // Emptied before the click, so the text waited for below can only come from this listing.
  window.statusLine()->setPart(1, QString());
  qobject_cast<QPushButton*>(window.control(1011))->click();
  WaitFor(
      [&] { return window.statusLine()->part(1).startsWith(QStringLiteral("获取QQ相册完毕")); });
  // Selected only after the listing has ended, since rows added later would stay unselected.
  window.albumTable()->selectAll();
}

void WindowDownload(benchmark::State& state, DesktopServices* desktop, int port) {
  EngineOptions options;
  options.dialect = ServiceDialect::kClassic;
  options.service = "127.0.0.1:" + std::to_string(port);
  Engine engine(options);
  // Declared after the engine it refers to, so it is destroyed first.
  auto window = std::make_unique<MainWindow>(engine, 96.0);
  window->setDesktopServices(desktop);
  ListAndSelectAll(*window);
  QTemporaryDir out;
  window->edit(kSaveFolderEdit)->setText(out.path());
  for (auto _ : state) {
    state.PauseTiming();
    // Removes the account's folder, so that each iteration downloads every photo again instead of
    // finding it in place. The clock is stopped because deleting thousands of files would distort
    // the result.
    QDir(out.path() + "/10001").removeRecursively();
    state.ResumeTiming();
    qobject_cast<QPushButton*>(window->control(1018))->click();  // returns after the run
  }
  // Takes what stands before the first slash: "2000/2000" counts 2000 photos, and text without a
  // leading number counts 0. The value is that of the last iteration.
  state.counters["photos"] = window->statusLine()->part(2).section('/', 0, 0).toInt();
}

// Each iteration starts a new process, so its start-up and whatever listing it does are timed as
// well. WindowDownload builds its window and lists the albums once, before its timed loop.
void HeadlessDownload(benchmark::State& state, int port) {
  QTemporaryDir out;
  const QStringList args = {"download", "10001",     "--all",
                            "--out",    out.path(),  "--threads",
                            "20",       "--service", QString("127.0.0.1:%1").arg(port),
                            "--api",    "classic"};
  for (auto _ : state) {
    state.PauseTiming();
    QDir(out.path() + "/10001").removeRecursively();
    state.ResumeTiming();
    QProcess cli;
    cli.setStandardOutputFile(QProcess::nullDevice());
    cli.setStandardErrorFile(QProcess::nullDevice());
    cli.start(BinDir() + "/qzalbum", args);
    // -1 waits without limit. The default of 30 seconds could end the wait early, and the QProcess
    // destructor would then kill a download still running.
    cli.waitForFinished(-1);
  }
}

}  // namespace
}  // namespace qz

int main(int argc, char** argv) {
  // Must come before the QApplication, which picks its platform when constructed. A platform set
  // by the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  qz::SilentDesktop desktop;

  // The first corpus is about 195 MiB in 2000 files, so moving bytes weighs most; the second is
  // about 39 MiB in 5000 files, so the work per photo shows more.
  const qz::Corpus corpora[] = {{"2000x100KiB", "1,2000,102400"}, {"5000x8KiB", "1,5000,8192"}};
  // Keeps the simulators running until the benchmarks have run. Held by pointer because a QProcess
  // can be neither copied nor moved.
  std::vector<std::unique_ptr<QProcess>> sims;
  for (const qz::Corpus& corpus : corpora) {
    sims.push_back(std::make_unique<QProcess>());
    const int port = qz::StartSim(sims.back().get(), corpus);
    if (port == 0) return 1;
    // This only registers; the port and the desktop's address are bound now and used in
    // RunSpecifiedBenchmarks. Real time is measured because the work happens largely in other
    // threads and processes, which this thread's CPU time would miss.
    benchmark::RegisterBenchmark((std::string("BM_WindowDownload/") + corpus.name).c_str(),
                                 qz::WindowDownload, &desktop, port)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseRealTime();
    benchmark::RegisterBenchmark((std::string("BM_HeadlessDownload/") + corpus.name).c_str(),
                                 qz::HeadlessDownload, port)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseRealTime();
  }
  // Runs on the main thread, where Qt requires widgets to be created and used.
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (auto& sim : sims) sim->kill(), sim->waitForFinished(5000);
  return 0;
}
