// Service hosts: public defaults and the override.
#include "web/endpoints.h"

#include <gtest/gtest.h>

#include "web/service_address.h"
#include "web/web_session.h"

namespace qz {
namespace {

using HostFn = std::string (ServiceHosts::*)() const;

struct HostCase {
  HostFn host;
  const char* publicHost;
};

const HostCase kHosts[] = {
    {&ServiceHosts::captchaHost, "captcha.qq.com"},
    {&ServiceHosts::loginHost, "ptlogin2.qq.com"},
    {&ServiceHosts::routeHost, "route.store.qq.com"},
    {&ServiceHosts::staticHost, "imgcache.qq.com"},
    {&ServiceHosts::mainSiteHost, "qzone.qq.com"},
};

TEST(EndpointsTest, DefaultsOverrideAndRestore) {
  WebSession session;
  for (const HostCase& c : kHosts) EXPECT_EQ((session.hosts().*c.host)(), c.publicHost);
  session.setServiceOverride("127.0.0.1:5555");
  for (const HostCase& c : kHosts) EXPECT_EQ((session.hosts().*c.host)(), "127.0.0.1:5555");
  session.setServiceOverride("");
  for (const HostCase& c : kHosts) EXPECT_EQ((session.hosts().*c.host)(), c.publicHost);
}

// Only hosts of qq.com are sent to the override, with the host kept and
// the scheme made http; the entry is libcurl's "host:port:ohost:oport".
TEST(EndpointsTest, ServiceHostsAreRoutedToTheOverride) {
  struct Case {
    const char* override;
    const char* url;
    const char* connectTo;  // empty: not routed, the URL untouched
    const char* scheme;
    uint16_t port;
    bool explicitPort;
  } cases[] = {
      {"127.0.0.1:5555", "https://user.qzone.qq.com/proxy/x?a=1",
       "user.qzone.qq.com::127.0.0.1:5555", "http", 80, false},
      {"127.0.0.1:5555", "http://b12.photo.store.qq.com/psb?/a",
       "b12.photo.store.qq.com::127.0.0.1:5555", "http", 80, false},
      {"127.0.0.1:5555", "https://QQ.COM/", "QQ.COM::127.0.0.1:5555", "http", 80, false},
      {"127.0.0.1:5555", "https://ssl.ptlogin2.qq.com:443/x", "ssl.ptlogin2.qq.com::127.0.0.1:5555",
       "http", 80, false},
      {"127.0.0.1:5555", "https://r.photo.store.qq.com:8443/x",
       "r.photo.store.qq.com::127.0.0.1:5555", "http", 8443, true},
      {"sim.local", "https://h5.qzone.qq.com/x", "h5.qzone.qq.com::sim.local:", "http", 80, false},
      {"[::1]", "https://h5.qzone.qq.com/x", "h5.qzone.qq.com::[::1]:", "http", 80, false},
      {"[::1]:81", "https://h5.qzone.qq.com/x", "h5.qzone.qq.com::[::1]:81", "http", 80, false},
      {"127.0.0.1:5555", "https://notqq.com/x", "", "https", 443, false},
      {"127.0.0.1:5555", "https://qq.com.example.org/x", "", "https", 443, false},
      {"127.0.0.1:5555", "http://127.0.0.1:6000/photo/1", "", "http", 6000, true},
      {"", "https://user.qzone.qq.com/x", "", "https", 443, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.override) + " " + c.url);
    UrlParts parts;
    ASSERT_TRUE(SplitUrl(c.url, &parts));
    const std::string host = parts.host;
    const std::string target = parts.target;
    EXPECT_EQ(RouteToService(c.override, &parts), c.connectTo);
    EXPECT_EQ(parts.scheme, c.scheme);
    EXPECT_EQ(parts.port, c.port);
    EXPECT_EQ(parts.explicitPort, c.explicitPort);
    EXPECT_EQ(parts.host, host);
    EXPECT_EQ(parts.target, target);
  }
}

}  // namespace
}  // namespace qz
