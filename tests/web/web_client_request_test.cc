// What WebClient puts on the wire: request line, default and caller headers,
// POST rules. Checked on the raw bytes a plain socket server received.
#include <gtest/gtest.h>

#include "tests/support/raw_server.h"
#include "web/web_client.h"
#include "web/web_session.h"

namespace qz {
namespace {

using testing::HeaderLines;
using testing::RawServer;
using testing::RequestLine;

constexpr int kMs = 5000;

bool AnswerOk(int fd, const std::string&) {
  return RawServer::WriteAll(fd, RawServer::Answer(200, "ok"));
}

// Sends one request and returns the bytes the server received.
std::string RoundTrip(RawServer& server, WebClient& client, const std::string& method,
                      const std::string& url, std::string_view body = {}) {
  const std::size_t before = server.requests().size();
  EXPECT_TRUE(client.open(method, url));
  EXPECT_TRUE(client.send(body, kMs, kMs, kMs)) << client.lastError();
  auto requests = server.requests();
  return requests.size() > before ? requests.back() : std::string();
}

TEST(WebClientRequestTest, RequestTargetFollowsTheUrlVerbatim) {
  WebSession session;
  RawServer server(AnswerOk);
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  struct Case {
    std::string after;
    std::string line;
  } cases[] = {
      {"", "GET / HTTP/1.1"},
      {"/", "GET / HTTP/1.1"},
      {"/p?a=1&b=2", "GET /p?a=1&b=2 HTTP/1.1"},
      {"/a/../b/%7e?x=%zz", "GET /a/../b/%7e?x=%zz HTTP/1.1"},
      {"/\xcf\xe0\xb2\xe1?n=\xd5\xd5", "GET /\xcf\xe0\xb2\xe1?n=\xd5\xd5 HTTP/1.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    WebClient client(session);
    EXPECT_EQ(RequestLine(RoundTrip(server, client, "GET", "http://" + host + c.after)), c.line);
  }
}

TEST(WebClientRequestTest, DefaultHeadersOfAGet) {
  WebSession session;
  RawServer server(AnswerOk);
  WebClient client(session);
  std::string request = RoundTrip(server, client, "GET", server.base() + "/x");
  // A port that is not the scheme's default is part of Host, as browsers send it.
  EXPECT_EQ(HeaderLines(request, "Host"),
            std::vector<std::string>{"Host: 127.0.0.1:" + std::to_string(server.port())});
  EXPECT_EQ(HeaderLines(request, "Accept"), std::vector<std::string>{"Accept: */*"});
  // Bodies as they are: a server may not pick a coding that ends up on disk.
  EXPECT_EQ(HeaderLines(request, "Accept-Encoding"),
            std::vector<std::string>{"Accept-Encoding: identity"});
  EXPECT_EQ(HeaderLines(request, "User-Agent"),
            std::vector<std::string>{
                "User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 "
                "(KHTML, like Gecko) Chrome/131.0.0.0 Safari/537.36"});
  for (const char* absent : {"Content-Type", "Content-Length", "Cache-Control", "Expect"}) {
    EXPECT_TRUE(HeaderLines(request, absent).empty()) << absent;
  }
}

TEST(WebClientRequestTest, HeadersReplaceByNameAndLastAcrossOpens) {
  WebSession session;
  RawServer server(AnswerOk);
  WebClient client(session);
  client.setHeader("Referer", "http://first/");
  client.setHeader("referer", "http://second/");
  client.setHeader("X-Empty", "");
  client.setHeader("Accept", "image/*");
  client.setHeader("X-Bad", "v\r\nX-Injected: 1");
  std::string first = RoundTrip(server, client, "GET", server.base() + "/1");
  std::string second = RoundTrip(server, client, "GET", server.base() + "/2");
  for (const std::string& request : {first, second}) {
    EXPECT_EQ(HeaderLines(request, "Referer"), std::vector<std::string>{"Referer: http://second/"});
    EXPECT_EQ(HeaderLines(request, "Accept"), std::vector<std::string>{"Accept: image/*"});
    EXPECT_TRUE(HeaderLines(request, "X-Empty").empty());
    EXPECT_TRUE(HeaderLines(request, "X-Injected").empty());
  }
  EXPECT_EQ(RequestLine(second), "GET /2 HTTP/1.1");
}

// One thread's GETs share a configured handle: each request still carries
// exactly its own client's headers and method, whatever ran before it.
TEST(WebClientRequestTest, EachRequestCarriesOnlyItsOwnHeaders) {
  WebSession session;
  RawServer server(AnswerOk);
  WebClient plain(session);
  WebClient withReferer(session);
  withReferer.setHeader("Referer", "http://r/");
  struct Step {
    WebClient* client;
    const char* method;
    const char* line;
    bool referer;
  } steps[] = {
      {&withReferer, "GET", "GET /0 HTTP/1.1", true},
      {&withReferer, "GET", "GET /1 HTTP/1.1", true},
      {&plain, "GET", "GET /2 HTTP/1.1", false},
      {&plain, "POST", "POST /3 HTTP/1.1", false},
      {&plain, "GET", "GET /4 HTTP/1.1", false},
      {&withReferer, "HEAD", "HEAD /5 HTTP/1.1", true},
      {&withReferer, "GET", "GET /6 HTTP/1.1", true},
      {&plain, "GET", "GET /7 HTTP/1.1", false},
  };
  int k = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.line);
    const bool post = std::string(step.method) == "POST";
    std::string request = RoundTrip(server, *step.client, step.method,
                                    server.base() + "/" + std::to_string(k++), post ? "a=1" : "");
    EXPECT_EQ(RequestLine(request), step.line);
    EXPECT_EQ(HeaderLines(request, "Referer").size(), step.referer ? 1u : 0u);
    EXPECT_EQ(HeaderLines(request, "Content-Length"),
              post ? std::vector<std::string>{"Content-Length: 3"} : std::vector<std::string>{});
  }
}

TEST(WebClientRequestTest, PostDefaultsAndCallerValues) {
  WebSession session;
  RawServer server(AnswerOk);
  {
    WebClient client(session);
    std::string request = RoundTrip(server, client, "POST", server.base() + "/form");
    EXPECT_EQ(RequestLine(request), "POST /form HTTP/1.1");
    EXPECT_EQ(HeaderLines(request, "Content-Type"),
              std::vector<std::string>{"Content-Type: application/x-www-form-urlencoded"});
    EXPECT_EQ(HeaderLines(request, "Cache-Control"),
              std::vector<std::string>{"Cache-Control: no-cache"});
    EXPECT_TRUE(HeaderLines(request, "Content-Length").empty());
  }
  {
    WebClient client(session);
    client.setHeader("content-type", "text/plain");
    client.setHeader("Cache-Control", "max-age=0");
    std::string request = RoundTrip(server, client, "POST", server.base() + "/form", "a=1&b=2");
    EXPECT_EQ(HeaderLines(request, "Content-Type"),
              std::vector<std::string>{"content-type: text/plain"});
    EXPECT_EQ(HeaderLines(request, "Cache-Control"),
              std::vector<std::string>{"Cache-Control: max-age=0"});
    EXPECT_EQ(HeaderLines(request, "Content-Length"),
              std::vector<std::string>{"Content-Length: 7"});
    EXPECT_TRUE(HeaderLines(request, "Expect").empty());
    EXPECT_EQ(request.substr(request.size() - 7), "a=1&b=2");
  }
  {
    // A large body goes out at once, without waiting for "100 Continue".
    WebClient client(session);
    const std::string body(2 << 20, 'z');
    std::string request = RoundTrip(server, client, "POST", server.base() + "/big", body);
    EXPECT_TRUE(HeaderLines(request, "Expect").empty());
    EXPECT_EQ(HeaderLines(request, "Content-Length"),
              std::vector<std::string>{"Content-Length: " + std::to_string(body.size())});
    EXPECT_EQ(request.size() - request.find("\r\n\r\n") - 4, body.size());
  }
}

}  // namespace
}  // namespace qz
