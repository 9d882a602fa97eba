// Service hosts: public defaults, the override, and the environment.
#include "web/endpoints.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace qz {
namespace {

using HostFn = std::string (*)();

struct HostCase {
  HostFn host;
  const char* publicHost;
};

const HostCase kHosts[] = {
    {CaptchaHost, "captcha.qq.com"},   {LoginHost, "ptlogin2.qq.com"},
    {RouteHost, "route.store.qq.com"}, {StaticHost, "imgcache.qq.com"},
    {MainSiteHost, "qzone.qq.com"},
};

TEST(EndpointsTest, DefaultsOverrideAndRestore) {
  SetServiceOverride("");
  for (const HostCase& c : kHosts) EXPECT_EQ(c.host(), c.publicHost);
  SetServiceOverride("127.0.0.1:5555");
  for (const HostCase& c : kHosts) EXPECT_EQ(c.host(), "127.0.0.1:5555");
  SetServiceOverride("");
  for (const HostCase& c : kHosts) EXPECT_EQ(c.host(), c.publicHost);
}

TEST(EndpointsTest, EnvironmentSetsOverride) {
  SetServiceOverride("");
  ::unsetenv("QZALBUM_SERVICE");
  EXPECT_FALSE(LoadServiceFromEnvironment());
  EXPECT_EQ(LoginHost(), "ptlogin2.qq.com");
  ::setenv("QZALBUM_SERVICE", "sim.local:81", 1);
  EXPECT_TRUE(LoadServiceFromEnvironment());
  for (const HostCase& c : kHosts) EXPECT_EQ(c.host(), "sim.local:81");
  ::unsetenv("QZALBUM_SERVICE");
  SetServiceOverride("");
}

}  // namespace
}  // namespace qz
