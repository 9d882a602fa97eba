// How WebClient collects answers: status pages, short and slow bodies, the
// body bound, appending across sends, text versus bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/web/http_test_server.h"
#include "tests/web/raw_server.h"
#include "web/web_client.h"
#include "web/web_session.h"

namespace qz {
namespace {

using test::HttpTestServer;
using test::RawServer;

constexpr int kMs = 5000;

TEST(WebClientResponseTest, FreshClientHasNothing) {
  WebSession session;
  WebClient client(session);
  EXPECT_EQ(client.responseText(), "");
  EXPECT_EQ(client.responseBytes(), "");
  EXPECT_EQ(client.lastStatus(), 0);
  EXPECT_FALSE(client.bodyComplete());
  EXPECT_EQ(client.retryAfterSeconds(), -1);
  EXPECT_FALSE(client.send({}, kMs, kMs, kMs));  // nothing opened
}

TEST(WebClientResponseTest, StatusPagesAreAnswers) {
  WebSession session;
  HttpTestServer http;
  http.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("<h1>not here</h1>", "text/html");
  });
  http.server().Get("/busy", [](const httplib::Request&, httplib::Response& res) {
    res.status = 503;
    res.set_header("Retry-After", "7");
    res.set_content("later", "text/plain");
  });
  http.start();
  WebClient client(session);
  ASSERT_TRUE(client.open("GET", http.base() + "/missing"));
  ASSERT_TRUE(client.send({}, kMs, kMs, kMs)) << client.lastError();
  EXPECT_EQ(client.lastStatus(), 404);
  EXPECT_EQ(client.responseText(), "<h1>not here</h1>");
  EXPECT_TRUE(client.bodyComplete());
  EXPECT_EQ(client.lastError(), "");

  ASSERT_TRUE(client.open("GET", http.base() + "/busy"));
  ASSERT_TRUE(client.send({}, kMs, kMs, kMs));
  EXPECT_EQ(client.lastStatus(), 503);
  EXPECT_EQ(client.retryAfterSeconds(), 7);
  EXPECT_EQ(client.responseText(), "later");
}

TEST(WebClientResponseTest, TextStopsAtNulBytesDoNot) {
  WebSession session;
  const std::string body("ab\0cd", 5);
  RawServer server([&](int fd, const std::string&) {
    return RawServer::WriteAll(fd, RawServer::Answer(200, body));
  });
  WebClient client(session);
  ASSERT_TRUE(client.open("GET", server.base() + "/"));
  ASSERT_TRUE(client.send({}, kMs, kMs, kMs));
  EXPECT_EQ(client.responseText(), "ab");
  EXPECT_EQ(client.responseBytes(), body);
}

TEST(WebClientResponseTest, SendsAppendOpenEmpties) {
  WebSession session;
  int n = 0;
  RawServer server([&](int fd, const std::string&) {
    return RawServer::WriteAll(fd, RawServer::Answer(200, "part" + std::to_string(++n)));
  });
  WebClient client(session);
  ASSERT_TRUE(client.open("GET", server.base() + "/"));
  ASSERT_TRUE(client.send({}, kMs, kMs, kMs));
  ASSERT_TRUE(client.send({}, kMs, kMs, kMs));
  EXPECT_EQ(client.responseText(), "part1part2");

  // A url that cannot be split leaves everything as it was.
  EXPECT_FALSE(client.open("GET", server.base() + "/" + std::string(2047, 'a')));
  EXPECT_EQ(client.responseText(), "part1part2");
  ASSERT_TRUE(client.send({}, kMs, kMs, kMs));
  EXPECT_EQ(client.responseText(), "part1part2part3");

  ASSERT_TRUE(client.open("GET", server.base() + "/"));
  EXPECT_EQ(client.responseBytes(), "");
}

TEST(WebClientResponseTest, ShortBodyAgainstContentLength) {
  WebSession session;
  RawServer server([](int fd, const std::string&) {
    RawServer::WriteAll(fd,
                        "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(40, 'x'));
    return false;  // close after 40 of 100 bytes
  });
  WebClient client(session);
  ASSERT_TRUE(client.open("GET", server.base() + "/photo.jpg"));
  EXPECT_TRUE(client.send({}, kMs, kMs, kMs));
  EXPECT_EQ(client.lastStatus(), 200);
  EXPECT_EQ(client.responseBytes(), std::string(40, 'x'));
  EXPECT_FALSE(client.bodyComplete());
  EXPECT_NE(client.lastError(), "");
}

TEST(WebClientResponseTest, ReceiveTimeOutKeepsWhatArrived) {
  WebSession session;
  RawServer server([](int fd, const std::string&) {
    RawServer::WriteAll(fd,
                        "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(10, 'y'));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    return false;
  });
  WebClient client(session);
  ASSERT_TRUE(client.open("GET", server.base() + "/slow"));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(client.send({}, kMs, kMs, 300));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_LT(waited, std::chrono::milliseconds(1400));  // the time-out, not the server, ended it
  EXPECT_EQ(client.responseBytes(), std::string(10, 'y'));
  EXPECT_FALSE(client.bodyComplete());
  EXPECT_NE(client.lastError().find("receive time-out"), std::string::npos);
}

TEST(WebClientResponseTest, SilenceBeforeAnyAnswerFailsTheSend) {
  WebSession session;
  RawServer server([](int, const std::string&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    return false;
  });
  WebClient client(session);
  ASSERT_TRUE(client.open("GET", server.base() + "/mute"));
  EXPECT_FALSE(client.send({}, kMs, kMs, 200));
  EXPECT_EQ(client.responseBytes(), "");
  EXPECT_EQ(client.lastStatus(), 0);
}

TEST(WebClientResponseTest, RefusedConnectionFails) {
  WebSession session;
  int port = 0;
  {
    RawServer closed([](int, const std::string&) { return false; });
    port = closed.port();
  }
  WebClient client(session);
  ASSERT_TRUE(client.open("GET", "http://127.0.0.1:" + std::to_string(port) + "/"));
  EXPECT_FALSE(client.send({}, kMs, kMs, kMs));
  EXPECT_EQ(client.responseText(), "");
  EXPECT_NE(client.lastError(), "");
}

TEST(WebClientResponseTest, BodyBoundFailsLargerAnswers) {
  WebSession session;
  HttpTestServer http;
  http.server().Get("/sized", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(5000, 's'), "image/jpeg");
  });
  http.server().Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("image/jpeg", [](size_t, httplib::DataSink& sink) {
      const std::string piece(1000, 'c');
      for (int i = 0; i < 5; ++i) sink.write(piece.data(), piece.size());
      sink.done();
      return true;
    });
  });
  http.server().Get("/fits", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(1000, 'f'), "image/jpeg");
  });
  http.start();
  for (const char* path : {"/sized", "/chunked"}) {
    SCOPED_TRACE(path);
    WebClient client(session);
    client.setMaxBodyBytes(1000);
    ASSERT_TRUE(client.open("GET", http.base() + path));
    EXPECT_FALSE(client.send({}, kMs, kMs, kMs));
    EXPECT_EQ(client.responseBytes(), "");
    EXPECT_FALSE(client.bodyComplete());
    EXPECT_NE(client.lastError().find("bound"), std::string::npos) << client.lastError();
  }
  WebClient client(session);
  client.setMaxBodyBytes(1000);
  ASSERT_TRUE(client.open("GET", http.base() + "/fits"));
  EXPECT_TRUE(client.send({}, kMs, kMs, kMs));
  EXPECT_EQ(client.responseBytes().size(), 1000u);
  EXPECT_TRUE(client.bodyComplete());
}

}  // namespace
}  // namespace qz
