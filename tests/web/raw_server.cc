// Raw HTTP/1.1 test server over POSIX sockets on 127.0.0.1.
#include "tests/web/raw_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>
#include <cstdlib>

namespace qz::test {
namespace {

constexpr int kPollMs = 20;

bool WaitReadable(int fd, const std::atomic<bool>& stop) {
  while (!stop) {
    pollfd p{fd, POLLIN, 0};
    int ready = ::poll(&p, 1, kPollMs);
    if (ready > 0) return true;
    if (ready < 0) return false;
  }
  return false;
}

std::size_t ContentLength(const std::string& head) {
  for (const std::string& line : HeaderLines(head, "Content-Length")) {
    return static_cast<std::size_t>(std::strtoul(line.c_str() + 15, nullptr, 10));
  }
  return 0;
}

}  // namespace

RawServer::RawServer(Responder responder) : responder_(std::move(responder)) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(listenFd_, 16);
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { serve(); });
}

RawServer::~RawServer() {
  stop_ = true;
  thread_.join();
  ::close(listenFd_);
}

std::string RawServer::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> RawServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

bool RawServer::WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string RawServer::Answer(int status, const std::string& body,
                              const std::string& extraHeaders) {
  return "HTTP/1.1 " + std::to_string(status) +
         " X\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extraHeaders + "\r\n" +
         body;
}

void RawServer::serve() {
  while (WaitReadable(listenFd_, stop_)) {
    int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    ++connections_;
    serveConnection(fd);
    ::close(fd);
  }
}

void RawServer::serveConnection(int fd) {
  std::string pending;
  std::string request;
  while (readRequest(fd, &pending, &request)) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
    }
    if (!responder_(fd, request)) return;
  }
}

bool RawServer::readRequest(int fd, std::string* pending, std::string* request) {
  char buffer[16384];
  for (;;) {
    std::size_t end = pending->find("\r\n\r\n");
    if (end != std::string::npos) {
      std::size_t total = end + 4 + ContentLength(pending->substr(0, end + 4));
      if (pending->size() >= total) {
        *request = pending->substr(0, total);
        pending->erase(0, total);
        return true;
      }
    }
    if (!WaitReadable(fd, stop_)) return false;
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    pending->append(buffer, static_cast<std::size_t>(n));
  }
}

std::string RequestLine(const std::string& request) {
  return request.substr(0, request.find("\r\n"));
}

std::vector<std::string> HeaderLines(const std::string& request, const std::string& name) {
  std::vector<std::string> out;
  std::size_t pos = request.find("\r\n");
  while (pos != std::string::npos) {
    std::size_t start = pos + 2;
    std::size_t end = request.find("\r\n", start);
    if (end == std::string::npos || end == start) break;
    std::string line = request.substr(start, end - start);
    if (line.size() > name.size() && line[name.size()] == ':' &&
        ::strncasecmp(line.c_str(), name.c_str(), name.size()) == 0)
      out.push_back(line);
    pos = end;
  }
  return out;
}

}  // namespace qz::test
