// ServiceUrl and ServiceCookieDomain over the endpoints' override.
#include "web/service_address.h"

#include "web/endpoints.h"
#include "web/url_split.h"

namespace qz {

std::string ServiceUrl(const std::string& url) {
  const std::string hostPort = ServiceOverride();
  if (hostPort.empty()) return url;
  UrlParts parts;
  if (!SplitUrl(url, &parts)) return url;
  return "http://" + hostPort + parts.target;
}

std::string ServiceCookieDomain() {
  const std::string hostPort = ServiceOverride();
  if (hostPort.empty()) return "qq.com";
  const size_t colon = hostPort.rfind(':');
  return colon == std::string::npos ? hostPort : hostPort.substr(0, colon);
}

}  // namespace qz
