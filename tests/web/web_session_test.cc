// Two WebSessions in one process: cookies, connections and settings of one
// are never seen by the other; a session's handles go when it or its thread
// ends.
#include "web/web_session.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "tests/support/http_test_server.h"
#include "tests/support/raw_server.h"
#include "web/cookie_jar.h"
#include "web/fetch_with_retry.h"
#include "web/web_client.h"

namespace qz {
namespace {

using testing::HeaderLines;
using testing::HttpTestServer;
using testing::RawServer;
using testing::RequestLine;

constexpr int kMs = 5000;

// GETs url in session; the body, or "failed: why".
std::string Get(WebSession& session, const std::string& url) {
  WebClient client(session);
  if (!client.open("GET", url) || !client.send({}, kMs, kMs, kMs)) {
    return "failed: " + client.lastError();
  }
  return client.responseText();
}

// Answers "/set?name" with a cookie of that name, anything else with the
// Cookie header it got; closes each connection.
bool CookieResponder(int fd, const std::string& request) {
  const std::string line = RequestLine(request);
  const std::size_t set = line.find("/set?");
  if (set != std::string::npos) {
    const std::string name = line.substr(set + 5, line.find(' ', set) - set - 5);
    RawServer::WriteAll(fd,
                        RawServer::Answer(200, "set", "Set-Cookie: " + name + "=1; Path=/\r\n"));
    return false;
  }
  std::string cookies;
  for (const std::string& header : HeaderLines(request, "Cookie")) cookies += header;
  RawServer::WriteAll(fd, RawServer::Answer(200, cookies.empty() ? "none" : cookies));
  return false;
}

TEST(WebSessionTest, CookiesStayInTheirSession) {
  RawServer server(CookieResponder);
  WebSession a, b;
  EXPECT_EQ(Get(a, server.base() + "/set?qz_a"), "set");
  EXPECT_EQ(Get(b, server.base() + "/set?qz_b"), "set");
  EXPECT_EQ(Get(a, server.base() + "/echo"), "Cookie: qz_a=1");
  EXPECT_EQ(Get(b, server.base() + "/echo"), "Cookie: qz_b=1");
  // On another thread too, each session sends its own cookies.
  std::thread([&] { EXPECT_EQ(Get(b, server.base() + "/echo"), "Cookie: qz_b=1"); }).join();

  // Written and read directly, and emptied.
  ASSERT_TRUE(AddCookie(a, {"127.0.0.1", "qz_added", "v"}));
  EXPECT_EQ(CookieValue(a, "qz_added", ""), "v");
  EXPECT_EQ(CookieValue(b, "qz_added", ""), "");
  ClearCookies(a);
  EXPECT_TRUE(StoredCookies(a).empty());
  EXPECT_EQ(CookieValue(b, "qz_b", ""), "1");
  EXPECT_EQ(Get(a, server.base() + "/echo"), "none");
}

// A session's connection is reused by its next request, never by another
// session's request on the same thread: told apart by the client port the
// server saw.
TEST(WebSessionTest, ConnectionsStayInTheirSession) {
  HttpTestServer http;
  http.server().set_keep_alive_max_count(10);
  http.server().Get("/port", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(std::to_string(req.remote_port), "text/plain");
  });
  http.start();
  WebSession a, b;
  const std::string a1 = Get(a, http.base() + "/port");
  const std::string b1 = Get(b, http.base() + "/port");
  const std::string a2 = Get(a, http.base() + "/port");
  const std::string b2 = Get(b, http.base() + "/port");
  EXPECT_EQ(a1, a2);
  EXPECT_EQ(b1, b2);
  EXPECT_NE(a1, b1);
}

// Answers every request with 503 and records it; closes each connection.
bool Unavailable(int fd, const std::string&) {
  RawServer::WriteAll(fd, RawServer::Answer(503, "busy"));
  return false;
}

TEST(WebSessionTest, SettingsStayInTheirSession) {
  WebSession a, b;
  a.setServiceOverride("127.0.0.1:5555");
  a.setDialect(ServiceDialect::kCurrent);
  a.setServiceSession({"10001", "12345"});
  EXPECT_EQ(a.hosts().loginHost(), "127.0.0.1:5555");
  EXPECT_EQ(b.hosts().loginHost(), "ptlogin2.qq.com");
  EXPECT_TRUE(a.speaksCurrentDialect());
  EXPECT_FALSE(b.speaksCurrentDialect());
  EXPECT_EQ(a.serviceSession().uin, "10001");
  EXPECT_EQ(b.serviceSession().uin, "");
  EXPECT_EQ(b.serviceSession().gTk, "");

  // Retry policy and default Referer: a tries once and names its Referer,
  // b keeps the defaults it was given.
  RawServer server(Unavailable);
  a.setRetryPolicy({1, 1, 1});
  a.setDefaultReferer("http://a.example/");
  b.setRetryPolicy({3, 1, 1});
  FetchOutcome fromA = FetchWithRetry(a, server.base() + "/list");
  FetchOutcome fromB = FetchWithRetry(b, server.base() + "/list");
  EXPECT_EQ(fromA.tries, 1);
  EXPECT_EQ(fromB.tries, 3);
  const std::vector<std::string> requests = server.requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(HeaderLines(requests[0], "Referer"),
            std::vector<std::string>{"Referer: http://a.example/"});
  for (std::size_t i = 1; i < requests.size(); ++i)
    EXPECT_TRUE(HeaderLines(requests[i], "Referer").empty()) << requests[i];
}

TEST(WebSessionTest, ProxyAndReporterStayInTheirSession) {
  RawServer proxy([](int fd, const std::string&) {
    RawServer::WriteAll(fd, RawServer::Answer(200, "via proxy"));
    return false;
  });
  WebSession a, b;
  a.setProxy(proxy.base());
  // Nothing listens on port 1: only a proxy can answer.
  const std::string target = "http://127.0.0.1:1/photo";
  EXPECT_EQ(Get(a, target), "via proxy");
  EXPECT_EQ(Get(b, target).rfind("failed: ", 0), 0u);
  ASSERT_EQ(proxy.requests().size(), 1u);
  // A proxy routes a plain-http request by its absolute target.
  EXPECT_EQ(RequestLine(proxy.requests()[0]), "GET http://127.0.0.1:1/photo HTTP/1.1");

  // A client used from a foreign thread reports to its own session.
  std::vector<std::string> toA, toB;
  a.setRuntimeErrorReporter([&](const std::string& message) { toA.push_back(message); });
  b.setRuntimeErrorReporter([&](const std::string& message) { toB.push_back(message); });
  WebClient client(a);
  std::thread([&] { client.open("GET", target); }).join();
  EXPECT_EQ(toA.size(), 1u);
  EXPECT_TRUE(toB.empty());
}

// The raw server serves one connection at a time, so a request of a second
// session is answered only once the first session's kept connection closed.
TEST(WebSessionTest, ConnectionsCloseWhenTheSessionEnds) {
  RawServer server([](int fd, const std::string&) {
    return RawServer::WriteAll(fd, RawServer::Answer(200, "kept"));
  });
  {
    WebSession first;
    EXPECT_EQ(Get(first, server.base() + "/first"), "kept");
  }
  WebSession second;
  EXPECT_EQ(Get(second, server.base() + "/second"), "kept");
  EXPECT_EQ(server.connections(), 2);
}

TEST(WebSessionTest, ConnectionsCloseWhenTheirThreadEnds) {
  RawServer server([](int fd, const std::string&) {
    return RawServer::WriteAll(fd, RawServer::Answer(200, "kept"));
  });
  WebSession session;
  std::thread([&] { EXPECT_EQ(Get(session, server.base() + "/worker"), "kept"); }).join();
  EXPECT_EQ(Get(session, server.base() + "/main"), "kept");
  EXPECT_EQ(server.connections(), 2);
}

// A session may end while a thread that used it still runs; the thread's
// end then finds nothing left to free.
TEST(WebSessionTest, SessionEndsBeforeItsThread) {
  RawServer server([](int fd, const std::string&) {
    return RawServer::WriteAll(fd, RawServer::Answer(200, "kept"));
  });
  std::mutex mutex;
  std::condition_variable changed;
  bool used = false, ended = false;
  auto session = std::make_unique<WebSession>();
  std::thread worker([&] {
    EXPECT_EQ(Get(*session, server.base() + "/worker"), "kept");
    std::unique_lock<std::mutex> lock(mutex);
    used = true;
    changed.notify_all();
    changed.wait(lock, [&] { return ended; });
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return used; });
  }
  session.reset();
  {
    std::lock_guard<std::mutex> lock(mutex);
    ended = true;
  }
  changed.notify_all();
  worker.join();
  // The worker's connection closed with the session.
  WebSession next;
  EXPECT_EQ(Get(next, server.base() + "/next"), "kept");
}

}  // namespace
}  // namespace qz
