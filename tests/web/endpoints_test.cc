// Service hosts: public defaults, the override, and the environment.
#include "web/endpoints.h"

#include <gtest/gtest.h>
#include <stdlib.h>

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

TEST(EndpointsTest, EnvironmentSetsOverride) {
  WebSession session;
  ::unsetenv("QZALBUM_SERVICE");
  EXPECT_FALSE(LoadServiceFromEnvironment(session));
  EXPECT_EQ(session.hosts().loginHost(), "ptlogin2.qq.com");
  ::setenv("QZALBUM_SERVICE", "sim.local:81", 1);
  EXPECT_TRUE(LoadServiceFromEnvironment(session));
  ::unsetenv("QZALBUM_SERVICE");
  for (const HostCase& c : kHosts) EXPECT_EQ((session.hosts().*c.host)(), "sim.local:81");
}

TEST(EndpointsTest, ServiceAddressesFollowTheOverride) {
  WebSession session;
  const std::string list = "https://user.qzone.qq.com/proxy/list?uin=1";
  EXPECT_EQ(ServiceUrl(session, list), list);
  EXPECT_EQ(ServiceCookieDomain(session), "qq.com");
  session.setServiceOverride("127.0.0.1:5555");
  EXPECT_EQ(ServiceUrl(session, list), "http://127.0.0.1:5555/proxy/list?uin=1");
  EXPECT_EQ(ServiceCookieDomain(session), "127.0.0.1");
}

}  // namespace
}  // namespace qz
