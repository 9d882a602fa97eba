// The one GET of the login's requests: the verification image, the login
// address and each step of the QR-code login.
#pragma once

#include <string>

#include "web/web_client.h"

namespace qz {

/// GET url on client, with a Referer when referer is not empty, each of the
/// three time-outs timeoutMs. False when the address cannot be requested or
/// no answer came; the answer stays on the client.
bool GetOnce(WebClient& client, const std::string& url, const std::string& referer, int timeoutMs);

}  // namespace qz
