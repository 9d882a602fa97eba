// A cpp-httplib server on 127.0.0.1 and a free port, run on its own thread
// until stop() or the end of the object. Each answer closes its connection.
// The stand-ins of the tests (login endpoints, hand-written photo services,
// route servers) register their routes on server() before start().
#pragma once

#include <httplib.h>

#include <string>
#include <thread>

namespace qz::testing {

class HttpTestServer {
 public:
  /// Binds, so that port() is known before the routes are set.
  HttpTestServer() {
    // The keep-alive time-out also bounds the wait for the first request on
    // a fresh connection: a short one drops connections of a client that a
    // loaded machine keeps from sending in time. Closing after each answer
    // instead leaves no idle connection to hold stop() for that time.
    server_.set_keep_alive_timeout(kRequestWaitSeconds);
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
  }
  ~HttpTestServer() { stop(); }
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  httplib::Server& server() { return server_; }
  /// Starts serving and waits until the server answers; false when no port
  /// was bound.
  bool start() {
    if (port_ <= 0) return false;
    server_.warm();
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
    return true;
  }
  /// Stops serving and waits for the server's thread; safe to call twice.
  void stop() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  int port() const { return port_; }
  /// "127.0.0.1:PORT".
  std::string hostPort() const { return "127.0.0.1:" + std::to_string(port_); }
  /// "http://127.0.0.1:PORT".
  std::string base() const { return "http://" + hostPort(); }

 private:
  static constexpr time_t kRequestWaitSeconds = 10;

  // Fills cpp-httplib's function-local statics (its set of request methods)
  // on this thread before the server threads start. Filled by one server
  // thread while another reads it, the guard is passed in the library's
  // uninstrumented code, and ThreadSanitizer reports a race.
  class WarmedServer : public httplib::Server {
   public:
    void warm() {
      httplib::detail::BufferStream stream;
      // An unknown method: answered 400 into the stream, no route runs.
      const std::string request = "WARM / HTTP/1.1\r\n\r\n";
      stream.write(request.data(), request.size());
      bool closed = false;
      process_request(stream, true, closed, nullptr);
    }
  };

  WarmedServer server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace qz::testing
