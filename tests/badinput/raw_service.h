// A hand-written photo service for bad-input tests: every answer is bytes
// the test chose (raw GBK lists, odd route hosts, endless photo bodies), on
// 127.0.0.1 at a free port, on the shared test server. Requests not given
// a handler get 404.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/http_test_server.h"

namespace qz::testing {

class RawService {
 public:
  RawService();
  RawService(const RawService&) = delete;
  RawService& operator=(const RawService&) = delete;

  /// Serves GET requests whose path matches pattern (an httplib regex).
  void onGet(const std::string& pattern, httplib::Server::Handler handler);
  /// Serves body as-is for a path, with the content type of the lists.
  void serveBytes(const std::string& path, const std::string& body);
  /// Route answer naming this server as both album-list and photo-list host.
  void serveSelfRoute();
  /// The route, an album list with the one album "a" (id "a1") and its photo
  /// list of (title, path) pairs, each path served by this server.
  void serveOneAlbum(const std::vector<std::pair<std::string, std::string>>& photos);
  /// True when 127.0.0.1 was bound on a free port (done on construction,
  /// so that port() is known before the handlers are set).
  bool bind() const { return http_.port() > 0; }
  /// Serves on a thread of its own until destroyed; false when no port
  /// could be bound. Set every handler before.
  bool start() { return http_.start(); }
  int port() const { return http_.port(); }
  std::string hostPort() const { return http_.hostPort(); }

 private:
  HttpTestServer http_;
};

/// An album list with one album per (name, id) pair, raw bytes, priv "1".
std::string RawAlbumList(const std::vector<std::pair<std::string, std::string>>& albums);
/// A photo list with one photo per (title, address) pair, raw bytes.
std::string RawPhotoList(const std::vector<std::pair<std::string, std::string>>& photos);

}  // namespace qz::testing
