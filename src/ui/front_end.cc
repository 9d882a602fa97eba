// The front end the login talks to (transitional).
#include "ui/front_end.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace qz {
namespace {
std::atomic<MainWindowOps*> g_window{nullptr};
}  // namespace

void InstallFrontEnd(MainWindowOps* window) { g_window.store(window, std::memory_order_release); }

MainWindowOps& Window() {
  MainWindowOps* p = g_window.load(std::memory_order_acquire);
  if (p == nullptr) {
    std::fprintf(stderr, "qzalbum: no front end installed\n");
    std::abort();
  }
  return *p;
}

}  // namespace qz
