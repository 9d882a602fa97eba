// A loopback stand-in for the login endpoints (/getimage, /login) on the
// shared test server: answers set by the test, requests recorded. Binds
// 127.0.0.1 on a free port and stops when destroyed.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "tests/support/http_test_server.h"

namespace qz::testing {

class StubService {
 public:
  struct Seen {
    std::string target;  // path and query as sent
    std::string referer;
  };

  StubService() {
    httplib::Server& server = http_.server();
    server.Get("/getimage", [this](const httplib::Request& req, httplib::Response& res) {
      record(req);
      std::lock_guard<std::mutex> lock(mutex_);
      res.set_content(image_, "image/png");
    });
    server.Get("/login", [this](const httplib::Request& req, httplib::Response& res) {
      record(req);
      std::lock_guard<std::mutex> lock(mutex_);
      res.set_content(loginAnswer_, "text/html; charset=utf-8");
    });
    http_.start();
  }

  void stop() { http_.stop(); }
  int port() const { return http_.port(); }
  std::string hostPort() const { return http_.hostPort(); }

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

  std::mutex mutex_;
  std::string image_;
  std::string loginAnswer_;
  std::vector<Seen> seen_;
  HttpTestServer http_;  // last: stopped before the state its handlers use goes
};

}  // namespace qz::testing
