// Helpers of the qzalbum-sim tests: GBK decoding with iconv, plain HTTP
// exchanges over a raw socket (to see resets and short bodies as they are),
// and a running server from options.
#pragma once

#include <arpa/inet.h>
#include <iconv.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "sim/sim_server.h"

namespace qz::testing {

/// GBK bytes to UTF-8 with iconv; empty on invalid input.
inline std::string GbkToUtf8(const std::string& gbk) {
  iconv_t cd = iconv_open("UTF-8", "GBK");
  std::string out(gbk.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(gbk.data());
  size_t inLeft = gbk.size(), outLeft = out.size();
  char* dst = out.data();
  const bool ok = iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return ok ? out : std::string();
}

/// What a raw exchange saw: the bytes received and how the stream ended.
struct RawExchange {
  std::string received;
  bool reset = false;  ///< ended by ECONNRESET rather than an orderly close
};

/// Sends "GET target" with "Host: host", extra header lines (each ending in
/// CRLF) and "Connection: close" on a new connection and reads until the
/// end. The target may be in absolute form, as a proxy gets it.
inline RawExchange RawGetAs(int port, const std::string& target, const std::string& host,
                            const std::string& headers = "") {
  RawExchange result;
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return result;
  }
  const std::string request = "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n" + headers +
                              "Connection: close\r\n\r\n";
  (void)!send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  char buffer[65536];
  for (;;) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n > 0) {
      result.received.append(buffer, n);
      continue;
    }
    result.reset = n < 0 && errno == ECONNRESET;
    break;
  }
  close(fd);
  return result;
}

/// RawGetAs with "Host: 127.0.0.1:PORT".
inline RawExchange RawGet(int port, const std::string& target, const std::string& headers = "") {
  return RawGetAs(port, target, "127.0.0.1:" + std::to_string(port), headers);
}

/// The status code of a raw answer, or 0.
inline int StatusOf(const RawExchange& exchange) {
  if (exchange.received.compare(0, 9, "HTTP/1.1 ") != 0) return 0;
  return std::atoi(exchange.received.c_str() + 9);
}

/// The body of a raw answer (after the blank line).
inline std::string BodyOf(const RawExchange& exchange) {
  const size_t end = exchange.received.find("\r\n\r\n");
  return end == std::string::npos ? std::string() : exchange.received.substr(end + 4);
}

/// The value of a header of a raw answer, or empty.
inline std::string HeaderOf(const RawExchange& exchange, const std::string& name) {
  const std::string key = "\r\n" + name + ": ";
  const size_t at = exchange.received.find(key);
  if (at == std::string::npos) return {};
  const size_t begin = at + key.size();
  return exchange.received.substr(begin, exchange.received.find("\r\n", begin) - begin);
}

/// A started server, or null when it could not start.
inline std::unique_ptr<SimServer> StartServer(SimOptions options) {
  auto server = std::make_unique<SimServer>(std::move(options));
  if (!server->start()) return nullptr;
  return server;
}

/// A small generated corpus: albums x photos of the given size.
inline SimCorpus SmallCorpus(int albums, int photos, uint64_t bytes, bool tricky = false) {
  GenerateSpec want;
  want.albums = albums;
  want.photosPerAlbum = photos;
  want.photoBytes = bytes;
  want.trickyTitles = tricky;
  return GenerateCorpus(want);
}

}  // namespace qz::testing
