// What WebClients share and guard: the owner thread, cookies across
// threads, reused connections, redirects limited to http and https.
#include <gtest/gtest.h>

#include <thread>

#include "tests/web/http_test_server.h"
#include "tests/web/raw_server.h"
#include "web/runtime_error.h"
#include "web/web_client.h"

namespace qz {
namespace {

using test::HttpTestServer;
using test::RawServer;

constexpr int kMs = 5000;

// "WEB客户不能跨线程使用。" in GBK, from Python's codecs.
const std::string kForeignThreadText =
    "\x57\x45\x42\xbf\xcd\xbb\xa7\xb2\xbb\xc4\xdc\xbf\xe7\xcf\xdf\xb3\xcc\xca\xb9\xd3\xc3\xa1\xa3";

TEST(WebClientSharingTest, ForeignThreadIsRefused) {
  RawServer server([](int fd, const std::string&) {
    return RawServer::WriteAll(fd, RawServer::Answer(200, "ok"));
  });
  std::vector<std::string> reported;
  SetRuntimeErrorReporter([&](const std::string& message) { reported.push_back(message); });
  WebClient client;
  ASSERT_TRUE(client.open("GET", server.base() + "/owner"));
  bool opened = true, sent = true;
  std::thread([&] {
    opened = client.open("GET", server.base() + "/foreign");
    client.setHeader("X-Foreign", "1");
    sent = client.send({}, kMs, kMs, kMs);
  }).join();
  SetRuntimeErrorReporter(nullptr);
  EXPECT_FALSE(opened);
  EXPECT_FALSE(sent);
  EXPECT_EQ(reported, std::vector<std::string>(3, kForeignThreadText));
  EXPECT_TRUE(server.requests().empty());

  // The owner's state is untouched: the first url, no foreign header.
  ASSERT_TRUE(client.send({}, kMs, kMs, kMs));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(test::RequestLine(server.requests()[0]), "GET /owner HTTP/1.1");
  EXPECT_TRUE(test::HeaderLines(server.requests()[0], "X-Foreign").empty());
}

TEST(WebClientSharingTest, CookieSetOnOneThreadTravelsFromAnother) {
  HttpTestServer http;
  http.server().Get("/set", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Set-Cookie", "qz_cross=ab12; Path=/");
    res.set_content("set", "text/plain");
  });
  http.server().Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.get_header_value("Cookie"), "text/plain");
  });
  http.start();
  std::thread([&] {
    WebClient client;
    ASSERT_TRUE(client.open("GET", http.base() + "/set"));
    ASSERT_TRUE(client.send({}, kMs, kMs, kMs));
  }).join();
  std::string seen;
  std::thread([&] {
    WebClient client;
    ASSERT_TRUE(client.open("GET", http.base() + "/echo"));
    ASSERT_TRUE(client.send({}, kMs, kMs, kMs));
    seen = client.responseText();
  }).join();
  EXPECT_NE(seen.find("qz_cross=ab12"), std::string::npos) << seen;

  // And on this thread, whose libcurl handles earlier tests reused.
  WebClient client;
  ASSERT_TRUE(client.open("GET", http.base() + "/echo"));
  ASSERT_TRUE(client.send({}, kMs, kMs, kMs));
  EXPECT_NE(client.responseText().find("qz_cross=ab12"), std::string::npos);
}

TEST(WebClientSharingTest, SequentialClientsReuseConnections) {
  RawServer server([](int fd, const std::string&) {
    return RawServer::WriteAll(fd, RawServer::Answer(200, "photo"));
  });
  constexpr int kRequests = 10;
  for (int i = 0; i < kRequests; ++i) {
    WebClient client;
    ASSERT_TRUE(client.open("GET", server.base() + "/p" + std::to_string(i)));
    ASSERT_TRUE(client.send({}, kMs, kMs, kMs));
    EXPECT_EQ(client.responseText(), "photo");
  }
  EXPECT_EQ(server.requests().size(), static_cast<std::size_t>(kRequests));
  EXPECT_EQ(server.connections(), 1);
}

TEST(WebClientSharingTest, RedirectsFollowedOnlyToWebSchemes) {
  HttpTestServer http;
  http.server().Get("/moved", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("/final?k=v");
  });
  http.server().Get("/final", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("final " + req.get_param_value("k"), "text/plain");
  });
  http.server().Post("/posted", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("/final?k=get", 303);
  });
  http.server().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("file:///etc/passwd");
  });
  http.server().Get(
      "/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
  http.start();
  struct Case {
    const char* method;
    std::string url;
    std::string body;
    bool sent;
    std::string text;
  } cases[] = {
      {"GET", http.base() + "/moved", "", true, "final v"},
      {"POST", http.base() + "/posted", "a=1", true, "final get"},
      {"GET", http.base() + "/to-file", "", false, ""},
      {"GET", http.base() + "/loop", "", false, ""},
      {"GET", "file:///etc/passwd", "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    WebClient client;
    ASSERT_TRUE(client.open(c.method, c.url));
    EXPECT_EQ(client.send(c.body, kMs, kMs, kMs), c.sent) << client.lastError();
    EXPECT_EQ(client.responseText(), c.text);
    if (c.sent) {
      EXPECT_EQ(client.lastStatus(), 200);
    }
  }
}

TEST(WebClientSharingTest, ManyThreadsAtOnce) {
  HttpTestServer http;
  http.server().new_task_queue = [] { return new httplib::ThreadPool(8); };
  http.server().Get("/set", [](const httplib::Request& req, httplib::Response& res) {
    res.set_header("Set-Cookie", "qz_t" + req.get_param_value("t") + "=1; Path=/");
    res.set_content(std::string(4096, 'b'), "image/jpeg");
  });
  http.start();
  constexpr int kThreads = 8, kEach = 25;
  std::vector<int> complete(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        WebClient client;
        if (client.open("GET", http.base() + "/set?t=" + std::to_string(t)) &&
            client.send({}, kMs, kMs, kMs) && client.bodyComplete() &&
            client.responseBytes().size() == 4096)
          ++complete[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(complete, std::vector<int>(kThreads, kEach));
}

}  // namespace
}  // namespace qz
