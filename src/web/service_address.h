// Addresses of today's service, with a session's --service override applied.
//
// Without an override an address is used as written. With one, every
// address of the service goes to http://HOST:PORT with the path and query it
// has on its real host; photo addresses are not service addresses and are
// fetched as listed.
#pragma once

#include <string>

namespace qz {

class WebSession;

/// url as sent: scheme and host replaced by "http://" + override when one
/// is set; url itself otherwise (or when it cannot be split).
std::string ServiceUrl(const WebSession& session, const std::string& url);

/// The domain cookies of the service are stored under: the override's host
/// (without port) when one is set, "qq.com" otherwise.
std::string ServiceCookieDomain(const WebSession& session);

}  // namespace qz
