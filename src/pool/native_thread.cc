// StartNativeThread: pthread_create with a stack-size attribute.
#include "pool/native_thread.h"

#include <memory>

#include "pool/stack_limits.h"

namespace qz {
namespace {

void* RunBody(void* arg) {
  std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(arg));
  (*body)();
  return nullptr;
}

size_t UsableStackSize(size_t requested) {
  size_t minimum = MinimumStackBytes();
  if (requested < minimum) requested = minimum;
  size_t pageBytes = PageBytes();
  return (requested + pageBytes - 1) / pageBytes * pageBytes;
}

}  // namespace

bool StartNativeThread(std::function<void()> body, size_t stackBytes, pthread_t* out) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  if (stackBytes > 0) pthread_attr_setstacksize(&attr, UsableStackSize(stackBytes));
  auto* arg = new std::function<void()>(std::move(body));
  int rc = pthread_create(out, &attr, &RunBody, arg);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    delete arg;
    return false;
  }
  return true;
}

}  // namespace qz
