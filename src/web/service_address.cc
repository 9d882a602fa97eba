// ServiceUrl and ServiceCookieDomain over the session's host override.
#include "web/service_address.h"

#include "web/url_split.h"
#include "web/web_session.h"

namespace qz {

std::string ServiceUrl(const WebSession& session, const std::string& url) {
  const std::string hostPort = session.hosts().serviceOverride();
  if (hostPort.empty()) return url;
  UrlParts parts;
  if (!SplitUrl(url, &parts)) return url;
  return "http://" + hostPort + parts.target;
}

std::string ServiceCookieDomain(const WebSession& session) {
  const std::string hostPort = session.hosts().serviceOverride();
  if (hostPort.empty()) return "qq.com";
  const size_t colon = hostPort.rfind(':');
  return colon == std::string::npos ? hostPort : hostPort.substr(0, colon);
}

}  // namespace qz
