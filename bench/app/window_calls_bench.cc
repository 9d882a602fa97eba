// How fast other threads reach the window: status writes (which must never
// wait for the window thread) and table rows (a round trip to it).
//
// The window thread runs its event loop on the main thread, as in the
// program; the benchmarks run on a thread of their own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QMetaObject>
#include <string>
#include <thread>

#include "app/album_table.h"
#include "app/main_window.h"
#include "app/main_window_template.h"
#include "app/window_ops.h"
#include "engine/engine.h"
#include "ui/engine_events.h"

namespace qz {
namespace {

// The window's album table, set in main before the benchmarks run.
QtAlbumTable* table = nullptr;
EngineEvents* events = nullptr;

void BM_SetStatus(benchmark::State& state) {
  const std::string text = "download [ photo ] done......";
  for (auto _ : state) events->setStatus(1, text);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetStatus)->Threads(1)->Threads(8)->UseRealTime();

void BM_FillAlbumRow(benchmark::State& state) {
  table->removeAllRows();
  for (auto _ : state) {
    const int row = table->appendRow("album");
    for (int column = 0; column < 5; ++column) table->setCell(row, column, "cell");
  }
  state.SetItemsProcessed(state.iterations());
  table->removeAllRows();
}
BENCHMARK(BM_FillAlbumRow)->Iterations(2000)->UseRealTime();

}  // namespace
}  // namespace qz

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  qz::Engine engine;
  qz::MainWindow window(engine, 96.0);
  qz::table = &window.tableOps();
  qz::events = &window.windowOps();
  std::thread runner([] {
    benchmark::RunSpecifiedBenchmarks();
    QMetaObject::invokeMethod(
        qApp, [] { QApplication::quit(); }, Qt::QueuedConnection);
  });
  application.exec();
  runner.join();
  benchmark::Shutdown();
  return 0;
}
