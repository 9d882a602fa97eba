// Process-wide registry of the installed front end.
#include "ui/front_end.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace qz {
namespace {
std::atomic<MainWindowOps*> g_window{nullptr};
std::atomic<AlbumTableOps*> g_table{nullptr};

template <typename T>
T& Installed(const std::atomic<T*>& slot) {
  T* p = slot.load(std::memory_order_acquire);
  if (p == nullptr) {
    std::fprintf(stderr, "qzalbum: no front end installed\n");
    std::abort();
  }
  return *p;
}
}  // namespace

void InstallFrontEnd(MainWindowOps* window, AlbumTableOps* table) {
  g_window.store(window, std::memory_order_release);
  g_table.store(table, std::memory_order_release);
}

MainWindowOps& Window() { return Installed(g_window); }
AlbumTableOps& Table() { return Installed(g_table); }

}  // namespace qz
