// What WebClients share and guard: the owner thread, cookies across
// threads, reused connections, redirects limited to http and https.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/support/http_test_server.h"
#include "tests/support/raw_server.h"
#include "ui/runtime_error.h"
#include "web/web_client.h"
#include "web/web_session.h"

namespace qz {
namespace {

using testing::HttpTestServer;
using testing::RawServer;

constexpr int kMs = 5000;

// "WEB客户不能跨线程使用。" in GBK, from Python's codecs.
const std::string kForeignThreadText =
    "\x57\x45\x42\xbf\xcd\xbb\xa7\xb2\xbb\xc4\xdc\xbf\xe7\xcf\xdf\xb3\xcc\xca\xb9\xd3\xc3\xa1\xa3";

TEST(WebClientSharingTest, ForeignThreadIsRefused) {
  WebSession session;
  RawServer server([](int fd, const std::string&) {
    return RawServer::WriteAll(fd, RawServer::Answer(200, "ok"));
  });
  std::vector<std::string> reported;
  session.setRuntimeErrorReporter([&](const std::string& message) { reported.push_back(message); });
  WebClient client(session);
  ASSERT_TRUE(client.open("GET", server.base() + "/owner"));
  bool opened = true, sent = true;
  std::thread([&] {
    opened = client.open("GET", server.base() + "/foreign");
    client.setHeader("X-Foreign", "1");
    sent = client.send({}, kMs, kMs, kMs);
  }).join();
  EXPECT_FALSE(opened);
  EXPECT_FALSE(sent);
  EXPECT_EQ(reported, std::vector<std::string>(3, kForeignThreadText));
  EXPECT_TRUE(server.requests().empty());

  // The owner's state is untouched: the first url, no foreign header.
  ASSERT_TRUE(client.send({}, kMs, kMs, kMs));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(testing::RequestLine(server.requests()[0]), "GET /owner HTTP/1.1");
  EXPECT_TRUE(testing::HeaderLines(server.requests()[0], "X-Foreign").empty());
}

TEST(WebClientSharingTest, CookieSetOnOneThreadTravelsFromAnother) {
  WebSession session;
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
    WebClient client(session);
    ASSERT_TRUE(client.open("GET", http.base() + "/set"));
    ASSERT_TRUE(client.send({}, kMs, kMs, kMs));
  }).join();
  std::string seen;
  std::thread([&] {
    WebClient client(session);
    ASSERT_TRUE(client.open("GET", http.base() + "/echo"));
    ASSERT_TRUE(client.send({}, kMs, kMs, kMs));
    seen = client.responseText();
  }).join();
  EXPECT_NE(seen.find("qz_cross=ab12"), std::string::npos) << seen;

  // And on this thread, which made no request before.
  WebClient client(session);
  ASSERT_TRUE(client.open("GET", http.base() + "/echo"));
  ASSERT_TRUE(client.send({}, kMs, kMs, kMs));
  EXPECT_NE(client.responseText().find("qz_cross=ab12"), std::string::npos);
}

TEST(WebClientSharingTest, SequentialClientsReuseConnections) {
  WebSession session;
  RawServer server([](int fd, const std::string&) {
    return RawServer::WriteAll(fd, RawServer::Answer(200, "photo"));
  });
  constexpr int kRequests = 10;
  for (int i = 0; i < kRequests; ++i) {
    WebClient client(session);
    ASSERT_TRUE(client.open("GET", server.base() + "/p" + std::to_string(i)));
    ASSERT_TRUE(client.send({}, kMs, kMs, kMs));
    EXPECT_EQ(client.responseText(), "photo");
  }
  EXPECT_EQ(server.requests().size(), static_cast<std::size_t>(kRequests));
  EXPECT_EQ(server.connections(), 1);
}

// The server takes the second request on the kept-alive connection and
// closes it unanswered, as one whose idle time ran out the moment the
// request arrived: the request goes out again on a fresh connection.
TEST(WebClientSharingTest, RequestRepeatedWhenReusedConnectionClosesUnanswered) {
  WebSession session;
  std::atomic<int> calls{0};
  RawServer server([&](int fd, const std::string&) {
    if (++calls == 2) return false;
    return RawServer::WriteAll(fd, RawServer::Answer(200, "photo"));
  });
  for (const char* path : {"/first", "/second"}) {
    SCOPED_TRACE(path);
    WebClient client(session);
    ASSERT_TRUE(client.open("GET", server.base() + path));
    ASSERT_TRUE(client.send({}, kMs, kMs, kMs)) << client.lastError();
    EXPECT_EQ(client.lastStatus(), 200);
    EXPECT_EQ(client.responseText(), "photo");
  }
  ASSERT_EQ(server.requests().size(), 3u);
  EXPECT_EQ(testing::RequestLine(server.requests()[1]), "GET /second HTTP/1.1");
  EXPECT_EQ(testing::RequestLine(server.requests()[2]), "GET /second HTTP/1.1");
  EXPECT_EQ(server.connections(), 2);
}

TEST(WebClientSharingTest, RedirectsFollowedOnlyToWebSchemes) {
  WebSession session;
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
    WebClient client(session);
    ASSERT_TRUE(client.open(c.method, c.url));
    EXPECT_EQ(client.send(c.body, kMs, kMs, kMs), c.sent) << client.lastError();
    EXPECT_EQ(client.responseText(), c.text);
    if (c.sent) {
      EXPECT_EQ(client.lastStatus(), 200);
    }
  }
}

TEST(WebClientSharingTest, ManyThreadsAtOnce) {
  WebSession session;
  HttpTestServer http;
  http.server().new_task_queue = [] { return new httplib::ThreadPool(8); };
  // Connections kept for a few requests, so that each thread reuses its
  // own; they close as the threads end, before the server stops.
  http.server().set_keep_alive_max_count(5);
  http.server().Get("/set", [](const httplib::Request& req, httplib::Response& res) {
    res.set_header("Set-Cookie", "qz_t" + req.get_param_value("t") + "=1; Path=/");
    res.set_content(std::string(4096, 'b'), "image/jpeg");
  });
  http.start();
  constexpr int kThreads = 8, kEach = 25;
  std::vector<int> complete(kThreads, 0);
  // Why each request that came short failed, to show with the counts.
  std::vector<std::string> failures(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        WebClient client(session);
        if (client.open("GET", http.base() + "/set?t=" + std::to_string(t)) &&
            client.send({}, kMs, kMs, kMs) && client.bodyComplete() &&
            client.responseBytes().size() == 4096) {
          ++complete[t];
        } else {
          failures[t] += "thread " + std::to_string(t) + " request " + std::to_string(i) +
                         ": status " + std::to_string(client.lastStatus()) + ", " +
                         std::to_string(client.responseBytes().size()) + " bytes, " +
                         client.lastError() + "\n";
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::string why;
  for (const std::string& text : failures) why += text;
  EXPECT_EQ(complete, std::vector<int>(kThreads, kEach)) << why;
}

}  // namespace
}  // namespace qz
