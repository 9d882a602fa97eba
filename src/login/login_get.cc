// GetOnce over WebClient.
#include "login/login_get.h"

namespace qz {

bool GetOnce(WebClient& client, const std::string& url, const std::string& referer, int timeoutMs) {
  if (!client.open("GET", url)) return false;
  if (!referer.empty()) client.setHeader("Referer", referer);
  return client.send({}, timeoutMs, timeoutMs, timeoutMs);
}

}  // namespace qz
