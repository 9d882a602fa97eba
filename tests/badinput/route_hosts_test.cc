// Route answers naming odd hosts: refused, empty, with a path and a query,
// 3000 bytes long, with blanks or control bytes. The retrieval ends with its
// closing status, with no rows or the rows the named place really gives.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/badinput/badinput_run.h"
#include "tests/badinput/raw_service.h"

namespace qz {
namespace {

using testing::BadInputRun;
using testing::RawService;

struct OddRoute {
  const char* name;
  std::string host;  // "PORT" is replaced by the service's port
  int rows;
};

std::vector<OddRoute> OddRoutes() {
  return {
      {"refused port", "127.0.0.1:1", 0},
      {"empty host", "", 0},
      {"path and query", "127.0.0.1:PORT/x?y", 0},
      {"path to the list", "127.0.0.1:PORT/10001/16#", 1},
      {"3000-byte host", std::string(3000, 'h'), 0},
      {"blanks", " 127.0.0.1 :PORT ", 0},
      {"control bytes", "127.0.0.1:PORT\r\nX-Injected: 1\x01", 0},
      {"user info", "evil@127.0.0.1:PORT", 1},
      {"other scheme inside", "file:///etc/passwd#", 0},
  };
}

std::string WithPort(std::string host, int port) {
  size_t at = host.find("PORT");
  if (at != std::string::npos) host.replace(at, 4, std::to_string(port));
  return host;
}

using RouteHosts = BadInputRun;

TEST_F(RouteHosts, OddHostsEndTheRetrievalCalmly) {
  for (const OddRoute& c : OddRoutes()) {
    SCOPED_TRACE(c.name);
    RawService service;
    service.onGet("/GetRoute", [&c, &service](const httplib::Request&, httplib::Response& res) {
      std::string host = WithPort(c.host, service.port());
      res.set_content("<data><p>" + host + "</p><nu>" + host + "</nu></data>", "text/xml");
    });
    service.serveBytes("/10001/16", testing::RawAlbumList({{"a", "a1"}}));
    ASSERT_TRUE(service.start());

    auto start = std::chrono::steady_clock::now();
    ListAlbums(service.hostPort());
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 60) << "hang guard";
    EXPECT_EQ(ui_->table.rowCount(), c.rows);
    EXPECT_EQ(ui_->window.lastStatus(kStatusActivity), "获取QQ相册完毕,等待操作......");
    // A row's photos are listed from the place the route named.
    for (const AlbumRow& row : list_.rows)
      EXPECT_EQ(row.facts.listBase, "http://" + WithPort(c.host, service.port()) + "/");
  }
}

}  // namespace
}  // namespace qz
