// The hosts of the photo service, as a value a web session holds.
//
// Defaults are the service's public hosts. An override (--service HOST[:PORT]
// or QZALBUM_SERVICE) sends every request of the classic dialect to that one
// host: verification image, login, storage route, and the hosts inside the
// Referer and "u1" values. Requests to hosts of qq.com keep their names and
// are connected to it (service_address.h).
#pragma once

#include <string>
#include <utility>

namespace qz {

class WebSession;

class ServiceHosts {
 public:
  ServiceHosts() = default;
  /// Every host is hostPort ("host[:port]"); empty: the public hosts.
  explicit ServiceHosts(std::string hostPort) : override_(std::move(hostPort)) {}

  /// The override in force ("host[:port]"), empty when none.
  const std::string& serviceOverride() const { return override_; }

  std::string captchaHost() const;   // verification image: /getimage
  std::string loginHost() const;     // login: /login
  std::string routeHost() const;     // storage route: /GetRoute
  std::string staticHost() const;    // inside the login's "u1" value
  std::string mainSiteHost() const;  // the login's Referer

 private:
  std::string hostOr(const char* publicHost) const;

  std::string override_;
};


}  // namespace qz
