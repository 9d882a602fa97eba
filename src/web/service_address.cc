// RouteToService: the connect-to entry of a service host under an override.
#include "web/service_address.h"

#include <cctype>

namespace qz {
namespace {

std::string Lower(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "host:port" or "[v6]:port" carry a port; "host", "[v6]" do not.
bool HasPort(const std::string& hostPort) {
  const size_t colon = hostPort.rfind(':');
  if (colon == std::string::npos) return false;
  if (hostPort.front() == '[') return hostPort.find(']', colon) == std::string::npos;
  return hostPort.find(':') == colon;
}

}  // namespace

bool IsServiceHost(const std::string& host) {
  const std::string name = Lower(host);
  const std::string domain = "qq.com";
  if (name == domain) return true;
  return name.size() > domain.size() + 1 &&
         name.compare(name.size() - domain.size() - 1, domain.size() + 1, "." + domain) == 0;
}

std::string RouteToService(const std::string& hostPort, UrlParts* parts) {
  if (hostPort.empty() || !IsServiceHost(parts->host)) return {};
  if (Lower(parts->scheme) != "http") {
    parts->scheme = "http";
    if (parts->port == 443) parts->explicitPort = false;
    if (!parts->explicitPort) parts->port = 80;
  }
  // Any port of the host; the override's port, or the URL's when it has none.
  return parts->host + "::" + hostPort + (HasPort(hostPort) ? "" : ":");
}

}  // namespace qz
