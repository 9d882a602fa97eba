// Carries a call out on the thread that owns a window object.
//
// From the window thread itself the call runs directly. From any other thread
// it is queued to the window thread and the caller waits for it (and for its
// result), so the window thread must keep serving events meanwhile.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <type_traits>
#include <utility>

namespace qz {

/// Runs f() on context's thread and returns its result; the caller waits.
/// Hold no lock while calling this.
template <typename F>
auto CallOnWindowThread(QObject* context, F&& f) -> std::invoke_result_t<F&> {
  using Result = std::invoke_result_t<F&>;
  if (QThread::currentThread() == context->thread()) return f();
  if constexpr (std::is_void_v<Result>) {
    QMetaObject::invokeMethod(context, std::forward<F>(f), Qt::BlockingQueuedConnection);
  } else {
    Result result{};
    QMetaObject::invokeMethod(context, std::forward<F>(f), Qt::BlockingQueuedConnection, &result);
    return result;
  }
}

}  // namespace qz
