// A cpp-httplib server on 127.0.0.1 and a free port, run on its own thread
// for the life of the object. Each answer closes its connection.
#pragma once

#include <httplib.h>

#include <string>
#include <thread>

namespace qz::test {

class HttpTestServer {
 public:
  /// Binds; register routes on server() before calling start().
  HttpTestServer() {
    // The keep-alive time-out also bounds the wait for the first request on
    // a fresh connection: a short one drops connections of a client that a
    // loaded machine keeps from sending in time. Closing after each answer
    // instead leaves no idle connection to hold stop() for that time.
    server_.set_keep_alive_timeout(kRequestWaitSeconds);
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
  }
  ~HttpTestServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  httplib::Server& server() { return server_; }
  /// Starts serving and waits until the server answers.
  void start() {
    server_.warm();
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  int port() const { return port_; }
  /// "http://127.0.0.1:PORT".
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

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

}  // namespace qz::test
