// Raw HTTP/1.1 test server over POSIX sockets on 127.0.0.1.
#include "tests/support/raw_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>
#include <cstdlib>

namespace qz::testing {
namespace {

std::size_t ContentLength(const std::string& head) {
  for (const std::string& line : HeaderLines(head, "Content-Length")) {
    return static_cast<std::size_t>(std::strtoul(line.c_str() + 15, nullptr, 10));
  }
  return 0;
}

}  // namespace

RawServer::RawServer(Responder responder) : responder_(std::move(responder)) {
  listener_.open();
  thread_ = std::thread([this] { serve(); });
}

RawServer::~RawServer() {
  stop_ = true;
  thread_.join();
}

std::string RawServer::base() const { return "http://127.0.0.1:" + std::to_string(port()); }

std::vector<std::string> RawServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

bool RawServer::WriteAll(int fd, const std::string& text) { return SendAll(fd, text); }

std::string RawServer::Answer(int status, const std::string& body,
                              const std::string& extraHeaders) {
  return "HTTP/1.1 " + std::to_string(status) +
         " X\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extraHeaders + "\r\n" +
         body;
}

void RawServer::serve() {
  for (int fd; (fd = listener_.accept(stop_)) >= 0;) {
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
    if (!WaitReadableUnlessStopped(fd, stop_)) return false;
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

}  // namespace qz::testing
