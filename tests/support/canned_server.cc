// CannedServer over POSIX sockets: one thread per connection.
#include "tests/support/canned_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace qz::testing {

CannedServer::~CannedServer() {
  stopping_ = true;
  listener_.shutdown();
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    connections.swap(connections_);
  }
  for (std::thread& t : connections) t.join();
}

void CannedServer::answer(const std::string& path, CannedAnswer canned) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_[path] = std::move(canned);
}

int CannedServer::requests(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_[path];
}

bool CannedServer::start() {
  if (!listener_.open()) return false;
  acceptor_ = std::thread([this] {
    for (int fd; (fd = listener_.accept(stopping_)) >= 0;) {
      std::lock_guard<std::mutex> lock(mutex_);
      connections_.emplace_back([this, fd] { serve(fd); });
    }
  });
  return true;
}

void CannedServer::serve(int fd) {
  std::string head;
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos && !stopping_) {
    if (!WaitReadable(fd, 50)) continue;
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    head.append(buffer, n);
  }
  std::size_t space = head.find(' ');
  std::string path = space == std::string::npos
                         ? std::string()
                         : head.substr(space + 1, head.find(' ', space + 1) - space - 1);
  CannedAnswer canned{"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"};
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++requests_[path];
    auto found = answers_.find(path);
    if (found != answers_.end()) canned = found->second;
  }
  if (canned.silent) {
    while (!stopping_ && !(WaitReadable(fd, 50) && ::read(fd, buffer, sizeof buffer) <= 0)) {
    }
  } else if (canned.pauseMsPerByte > 0) {
    for (char c : canned.bytes) {
      if (stopping_ || ::send(fd, &c, 1, MSG_NOSIGNAL) != 1) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(canned.pauseMsPerByte));
    }
  } else {
    ::send(fd, canned.bytes.data(), canned.bytes.size(), MSG_NOSIGNAL);
  }
  ::close(fd);
}

std::string OkAnswer(const std::string& body, const std::string& extraHeaders) {
  return "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

}  // namespace qz::testing
