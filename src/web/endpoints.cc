// The service hosts: public defaults, or one override for all of them.
#include "web/endpoints.h"

#include <cstdlib>
#include <mutex>

namespace qz {
namespace {

std::mutex& OverrideMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& Override() {
  static std::string hostPort;
  return hostPort;
}

std::string HostOr(const char* publicHost) {
  std::lock_guard<std::mutex> lock(OverrideMutex());
  return Override().empty() ? std::string(publicHost) : Override();
}

}  // namespace

void SetServiceOverride(const std::string& hostPort) {
  std::lock_guard<std::mutex> lock(OverrideMutex());
  Override() = hostPort;
}

std::string ServiceOverride() {
  std::lock_guard<std::mutex> lock(OverrideMutex());
  return Override();
}

bool LoadServiceFromEnvironment() {
  const char* value = std::getenv("QZALBUM_SERVICE");
  if (value == nullptr || *value == '\0') return false;
  SetServiceOverride(value);
  return true;
}

std::string CaptchaHost() { return HostOr("captcha.qq.com"); }
std::string LoginHost() { return HostOr("ptlogin2.qq.com"); }
std::string RouteHost() { return HostOr("route.store.qq.com"); }
std::string StaticHost() { return HostOr("imgcache.qq.com"); }
std::string MainSiteHost() { return HostOr("qzone.qq.com"); }

}  // namespace qz
