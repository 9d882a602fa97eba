// The listening socket of the raw test servers: bound to 127.0.0.1 on a
// port the system picks, with the few socket helpers those servers share.
#pragma once

#include <atomic>
#include <string>

namespace qz::testing {

class LoopbackListener {
 public:
  LoopbackListener() = default;
  ~LoopbackListener();  ///< closes the socket
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  /// Binds 127.0.0.1 on a free port and listens; false on failure.
  bool open();
  int port() const { return port_; }
  /// The next connection, waiting until one comes or stop is set; -1 when
  /// stopped (or the socket failed).
  int accept(const std::atomic<bool>& stop);
  /// Ends a wait in accept at once (the socket stays open until destroyed).
  void shutdown();

 private:
  int fd_ = -1;
  int port_ = 0;
};

/// Waits up to ms for fd to be readable; false on time-out or error.
bool WaitReadable(int fd, int ms);
/// Waits for fd to be readable, in short steps, until stop is set; false
/// when stopped or on error.
bool WaitReadableUnlessStopped(int fd, const std::atomic<bool>& stop);
/// Writes all of text to fd; false when the peer went away.
bool SendAll(int fd, const std::string& text);

}  // namespace qz::testing
