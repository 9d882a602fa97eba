// CannedServer over POSIX sockets: one thread per connection.
#include "tests/badinput/canned_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace qz::testing {
namespace {

/// Waits up to ms for fd to be readable; false when stopping or on time-out.
bool WaitReadable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  // A time-out gives 0 and an error -1, both false. A peer that hangs up also makes poll return 1,
  // so the caller's next read sees the end.
  return ::poll(&p, 1, ms) > 0;
}

}  // namespace

// The flag comes first because the loops test it after each 50 ms wait. The acceptor is joined
// before the socket is closed and the connections are collected, so no thread still uses the
// descriptor or adds a connection.
CannedServer::~CannedServer() {
  stopping_ = true;
  if (listenFd_ >= 0) ::shutdown(listenFd_, SHUT_RDWR);
  if (acceptor_.joinable()) acceptor_.join();
  if (listenFd_ >= 0) ::close(listenFd_);
  std::vector<std::thread> connections;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taken out under the lock but joined without it: serve locks mutex_ too, and joining while
    // holding it could deadlock.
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
  // A path never requested gets an entry of 0 here.
  return requests_[path];
}

bool CannedServer::start() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) return false;
  // The port stays 0, so the system picks a free one at bind and getsockname reads it back.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof addr;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 64) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &size) != 0)
    return false;
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] {
    while (!stopping_) {
      if (!WaitReadable(listenFd_, 50)) continue;
      int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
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
  // For "GET /p.jpg HTTP/1.1" the blanks are at 3 and 10, so 10 - 3 - 1 = 6 characters give
  // "/p.jpg".
  std::string path = space == std::string::npos
                         ? std::string()
                         : head.substr(space + 1, head.find(' ', space + 1) - space - 1);
  CannedAnswer canned{"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"};
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++requests_[path];
    auto found = answers_.find(path);
    // Copied, so that a slow answer is sent without holding the lock.
    if (found != answers_.end()) canned = found->second;
  }
  if (canned.silent) {
    // Sends nothing and discards what arrives until the client closes, the read fails or the
    // server stops.
    while (!stopping_ && !(WaitReadable(fd, 50) && ::read(fd, buffer, sizeof buffer) <= 0)) {
    }
  } else if (canned.pauseMsPerByte > 0) {
    for (char c : canned.bytes) {
      // MSG_NOSIGNAL turns a client that left early into a failed send instead of a SIGPIPE that
      // would end the test program.
      if (stopping_ || ::send(fd, &c, 1, MSG_NOSIGNAL) != 1) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(canned.pauseMsPerByte));
    }
  } else {
    ::send(fd, canned.bytes.data(), canned.bytes.size(), MSG_NOSIGNAL);
  }
  ::close(fd);
}

// Each line in extraHeaders must end with its own CRLF, since the blank line that closes the head
// follows directly.
std::string OkAnswer(const std::string& body, const std::string& extraHeaders) {
  return "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

}  // namespace qz::testing
