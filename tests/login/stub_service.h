// A loopback stand-in for the login endpoints (/getimage, /login) over
// cpp-httplib: answers set by the test, requests recorded. Binds 127.0.0.1
// on a free port and stops when destroyed.
#pragma once

#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qz::testing {

class StubService {
 public:
  struct Seen {
    std::string target;  // path and query as sent
    std::string referer;
  };

  StubService() {
    server_.Get("/getimage", [this](const httplib::Request& req, httplib::Response& res) {
      record(req);
      std::lock_guard<std::mutex> lock(mutex_);
      res.set_content(image_, "image/png");
    });
    server_.Get("/login", [this](const httplib::Request& req, httplib::Response& res) {
      record(req);
      std::lock_guard<std::mutex> lock(mutex_);
      res.set_content(loginAnswer_, "text/html; charset=utf-8");
    });
    server_.set_keep_alive_max_count(1);  // close after each answer: quick stop
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~StubService() { stop(); }

  void stop() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  int port() const { return port_; }
  std::string hostPort() const { return "127.0.0.1:" + std::to_string(port_); }

  void setImage(std::string bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    image_ = std::move(bytes);
  }
  /// UTF-8 body of every /login answer.
  void setLoginAnswer(std::string utf8) {
    std::lock_guard<std::mutex> lock(mutex_);
    loginAnswer_ = std::move(utf8);
  }
  std::vector<Seen> seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

 private:
  void record(const httplib::Request& req) {
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.push_back({req.target, req.get_header_value("Referer")});
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::string image_;
  std::string loginAnswer_;
  std::vector<Seen> seen_;
};

}  // namespace qz::testing
