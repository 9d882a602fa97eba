// A raw HTTP/1.1 test server on 127.0.0.1: records every request's bytes as
// they arrived and answers with whatever the test writes to the socket.
//
// Serves one connection at a time on its own thread, keeps connections open
// between requests, counts accepted connections, and stops in its destructor.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/loopback_socket.h"

namespace qz::testing {

class RawServer {
 public:
  /// Writes the answer to one request on fd; returns false to close the
  /// connection afterwards.
  using Responder = std::function<bool(int fd, const std::string& request)>;

  explicit RawServer(Responder responder);
  ~RawServer();
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  /// The port bound on 127.0.0.1 (chosen by the system).
  int port() const { return listener_.port(); }
  /// "http://127.0.0.1:PORT".
  std::string base() const;
  /// Every request so far: head and body, bytes as received.
  std::vector<std::string> requests() const;
  /// Connections accepted so far.
  int connections() const { return connections_; }

  /// Writes all of text to fd (test helper for responders).
  static bool WriteAll(int fd, const std::string& text);
  /// A complete answer with Content-Length and keep-alive.
  static std::string Answer(int status, const std::string& body,
                            const std::string& extraHeaders = "");

 private:
  void serve();
  void serveConnection(int fd);
  bool readRequest(int fd, std::string* pending, std::string* request);

  Responder responder_;
  LoopbackListener listener_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

/// The request line of a recorded request ("GET /x HTTP/1.1").
std::string RequestLine(const std::string& request);
/// Header lines of a recorded request whose name is name (any case), as
/// "Name: value" texts in order.
std::vector<std::string> HeaderLines(const std::string& request, const std::string& name);

}  // namespace qz::testing
