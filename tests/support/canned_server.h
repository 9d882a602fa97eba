// CannedServer: a bare TCP server on 127.0.0.1 that answers each request
// with bytes written by the test, exactly, then closes the connection. For
// answers no HTTP library would send: HTTP/1.0 bodies cut short, doubled
// lengths, coded bodies, answers that trickle or never come.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/loopback_socket.h"

namespace qz::testing {

struct CannedAnswer {
  std::string bytes;       // the whole answer, status line included
  int pauseMsPerByte = 0;  // > 0: one byte, then this pause, and so on
  bool silent = false;     // read the request, then say nothing
};

class CannedServer {
 public:
  CannedServer() = default;
  ~CannedServer();  ///< stops, ending silent and trickling answers
  CannedServer(const CannedServer&) = delete;
  CannedServer& operator=(const CannedServer&) = delete;

  /// The answer for requests of path; others get a 404.
  void answer(const std::string& path, CannedAnswer canned);
  /// Binds a free port and serves on threads of its own.
  bool start();
  std::string address(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(listener_.port()) + path;
  }
  /// Requests of path seen so far.
  int requests(const std::string& path);

 private:
  void serve(int fd);

  LoopbackListener listener_;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::map<std::string, CannedAnswer> answers_;  // guarded by mutex_
  std::map<std::string, int> requests_;          // guarded by mutex_
  std::vector<std::thread> connections_;         // guarded by mutex_
};

/// "HTTP/1.1 200 OK" with Content-Length and Connection: close, then body.
std::string OkAnswer(const std::string& body, const std::string& extraHeaders = "");

}  // namespace qz::testing
