// The service hosts: public defaults, or one override for all of them.
#include "web/endpoints.h"


namespace qz {

std::string ServiceHosts::hostOr(const char* publicHost) const {
  return override_.empty() ? std::string(publicHost) : override_;
}

std::string ServiceHosts::captchaHost() const { return hostOr("captcha.qq.com"); }
std::string ServiceHosts::loginHost() const { return hostOr("ptlogin2.qq.com"); }
std::string ServiceHosts::routeHost() const { return hostOr("route.store.qq.com"); }
std::string ServiceHosts::staticHost() const { return hostOr("imgcache.qq.com"); }
std::string ServiceHosts::mainSiteHost() const { return hostOr("qzone.qq.com"); }

}  // namespace qz
