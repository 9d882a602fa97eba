// --service on the wire: the hosts of qq.com connect to the override with
// their real names in Host and cookies, other hosts are fetched as listed,
// a proxy still gets absolute addresses, and a client may keep a redirect
// as its answer.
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

// Path of the request line ("/a?b" of "GET /a?b HTTP/1.1", or the whole
// absolute target a proxy gets).
std::string TargetOf(const std::string& request) {
  const std::string line = RequestLine(request);
  const size_t space = line.find(' ');
  return line.substr(space + 1, line.rfind(' ') - space - 1);
}

// The service's answers: /set sets cookies of two domains, /moved sends a
// service host on, /elsewhere/PORT sends to another server; others are 200.
// Each connection is closed after its answer: the server serves one at a
// time, and every real host has a connection of its own.
bool ServiceAnswers(int fd, const std::string& request) {
  const std::string target = TargetOf(request);
  std::string extra;
  int status = 200;
  if (target.find("/set") != std::string::npos) {
    extra =
        "Set-Cookie: uin=o01; Path=/; Domain=qq.com\r\n"
        "Set-Cookie: p_skey=P; Path=/; Domain=qzone.qq.com\r\n";
  } else if (target.find("/moved") != std::string::npos) {
    status = 302;
    extra = "Location: https://h5.qzone.qq.com/landed\r\n";
  } else if (target.find("/elsewhere/") != std::string::npos) {
    status = 302;
    extra = "Location: http://127.0.0.1:" + target.substr(target.rfind('/') + 1) +
            "/success\r\n"
            "Set-Cookie: skey=S; Path=/; Domain=qq.com\r\n";
  }
  RawServer::WriteAll(fd, RawServer::Answer(status, "answer", extra));
  return false;
}

bool Get(WebClient& client, const std::string& url) {
  return client.open("GET", url) && client.send({}, kMs, kMs, kMs);
}

std::string CookieHeader(const std::string& request) {
  const std::vector<std::string> lines = HeaderLines(request, "Cookie");
  return lines.empty() ? std::string() : lines[0];
}

TEST(ServiceOverrideTest, ServiceHostsConnectThereUnderTheirOwnNames) {
  RawServer service(ServiceAnswers);
  RawServer photos(ServiceAnswers);
  WebSession session;
  session.setServiceOverride("127.0.0.1:" + std::to_string(service.port()));
  WebClient client(session);
  client.setHeader("Referer", "https://user.qzone.qq.com/10002");
  struct Step {
    std::string url;
    RawServer* reached;
    std::string target;
    std::string host;
    std::string cookie;  // the Cookie line the request carries, "" for none
  } steps[] = {
      {"https://ptlogin2.qzone.qq.com/set?a=1", &service, "/set?a=1", "ptlogin2.qzone.qq.com", ""},
      {"https://user.qzone.qq.com/proxy/list", &service, "/proxy/list", "user.qzone.qq.com",
       "Cookie: p_skey=P; uin=o01"},
      {"http://b12.photo.store.qq.com/psb?/x/y", &service, "/psb?/x/y", "b12.photo.store.qq.com",
       "Cookie: uin=o01"},
      // Another host keeps its address (after the same thread's service GETs).
      {photos.base() + "/photo/1", &photos, "/photo/1",
       "127.0.0.1:" + std::to_string(photos.port()), ""},
      {"https://r.photo.store.qq.com/psc?/z", &service, "/psc?/z", "r.photo.store.qq.com",
       "Cookie: uin=o01"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.url);
    const size_t before = step.reached->requests().size();
    ASSERT_TRUE(Get(client, step.url)) << client.lastError();
    EXPECT_EQ(client.lastStatus(), 200);
    ASSERT_EQ(step.reached->requests().size(), before + 1);
    const std::string request = step.reached->requests().back();
    EXPECT_EQ(TargetOf(request), step.target);
    EXPECT_EQ(HeaderLines(request, "Host"), std::vector<std::string>{"Host: " + step.host});
    EXPECT_EQ(CookieHeader(request), step.cookie);
    EXPECT_EQ(HeaderLines(request, "Referer"),
              std::vector<std::string>{"Referer: https://user.qzone.qq.com/10002"});
  }
  EXPECT_EQ(service.requests().size(), 4u);
  EXPECT_EQ(photos.requests().size(), 1u);
}

TEST(ServiceOverrideTest, RedirectsToServiceHostsConnectThereToo) {
  RawServer service(ServiceAnswers);
  WebSession session;
  session.setServiceOverride("127.0.0.1:" + std::to_string(service.port()));
  WebClient client(session);
  ASSERT_TRUE(Get(client, "https://user.qzone.qq.com/moved")) << client.lastError();
  EXPECT_EQ(client.lastStatus(), 200);
  ASSERT_EQ(service.requests().size(), 2u);
  EXPECT_EQ(TargetOf(service.requests()[1]), "/landed");
  EXPECT_EQ(HeaderLines(service.requests()[1], "Host"),
            std::vector<std::string>{"Host: h5.qzone.qq.com"});
}

TEST(ServiceOverrideTest, AProxyGetsAbsoluteAddressesOfTheRealHosts) {
  RawServer proxy(ServiceAnswers);
  WebSession session;
  session.setServiceOverride("127.0.0.1:1");  // never connected: the proxy routes
  session.setProxy(proxy.base());
  WebClient client(session);
  ASSERT_TRUE(Get(client, "https://user.qzone.qq.com/proxy/list?x=1")) << client.lastError();
  ASSERT_TRUE(Get(client, "http://b1.photo.store.qq.com:8080/psb?/p")) << client.lastError();
  ASSERT_EQ(proxy.requests().size(), 2u);
  EXPECT_EQ(RequestLine(proxy.requests()[0]),
            "GET http://user.qzone.qq.com/proxy/list?x=1 HTTP/1.1");
  EXPECT_EQ(HeaderLines(proxy.requests()[0], "Host"),
            std::vector<std::string>{"Host: user.qzone.qq.com"});
  EXPECT_EQ(RequestLine(proxy.requests()[1]),
            "GET http://b1.photo.store.qq.com:8080/psb?/p HTTP/1.1");
  EXPECT_EQ(HeaderLines(proxy.requests()[1], "Host"),
            std::vector<std::string>{"Host: b1.photo.store.qq.com:8080"});
}

TEST(ServiceOverrideTest, HostCarriesAPortThatIsNotTheDefault) {
  RawServer proxy(ServiceAnswers);
  WebSession session;
  session.setProxy(proxy.base());
  WebClient client(session);
  const std::pair<const char*, const char*> cases[] = {
      {"http://a.example/x", "Host: a.example"},
      {"http://a.example:80/x", "Host: a.example"},
      {"http://a.example:8080/x", "Host: a.example:8080"},
      {"http://a.example:443/x", "Host: a.example:443"},
  };
  for (const auto& [url, host] : cases) {
    SCOPED_TRACE(url);
    const size_t before = proxy.requests().size();
    ASSERT_TRUE(Get(client, url)) << client.lastError();
    ASSERT_EQ(proxy.requests().size(), before + 1);
    EXPECT_EQ(HeaderLines(proxy.requests().back(), "Host"), std::vector<std::string>{host});
  }
}

// A client that keeps redirects takes the 302 as its answer, with the
// cookies it set, and never asks the Location.
TEST(ServiceOverrideTest, ARedirectKeptAsTheAnswer) {
  RawServer service(ServiceAnswers);
  RawServer elsewhere(ServiceAnswers);
  WebSession session;
  session.setServiceOverride("127.0.0.1:" + std::to_string(service.port()));
  WebClient kept(session);
  kept.setFollowRedirects(false);
  const std::string url =
      "https://ptlogin2.qzone.qq.com/elsewhere/" + std::to_string(elsewhere.port());
  for (int round = 0; round < 2; ++round) {  // kept across opens
    ASSERT_TRUE(Get(kept, url)) << kept.lastError();
    EXPECT_EQ(kept.lastStatus(), 302);
    EXPECT_TRUE(kept.bodyComplete());
    EXPECT_EQ(kept.lastError(), "");
    EXPECT_EQ(kept.responseBytes(), "");
  }
  EXPECT_TRUE(elsewhere.requests().empty());
  // The cookie of the 302 went to the store for qq.com.
  WebClient next(session);
  ASSERT_TRUE(Get(next, "https://user.qzone.qq.com/list"));
  EXPECT_EQ(CookieHeader(service.requests().back()), "Cookie: skey=S");

  // By default the redirect is followed.
  WebClient following(session);
  ASSERT_TRUE(Get(following, url)) << following.lastError();
  EXPECT_EQ(following.lastStatus(), 200);
  ASSERT_EQ(elsewhere.requests().size(), 1u);
  EXPECT_EQ(TargetOf(elsewhere.requests()[0]), "/success");
}

}  // namespace
}  // namespace qz
