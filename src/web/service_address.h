// Where a request of today's service connects under a --service override.
//
// The override changes only where the client connects: a request to
// qq.com or one of its subdomains (login, list, photo and video hosts) keeps
// its real host name for its Host header, its cookies and its Referer, and
// its connection goes to the override (libcurl's CURLOPT_CONNECT_TO). The
// override speaks plain HTTP, so an https address of such a host is asked as
// http there. Other hosts are fetched as listed.
#pragma once

#include <string>

#include "web/url_split.h"

namespace qz {

/// True when host is qq.com or one of its subdomains (any case).
bool IsServiceHost(const std::string& host);

/// Points *parts at the override hostPort ("host[:port]") when it names a
/// service host and hostPort is not empty: the scheme becomes http (an
/// explicit port is kept) and the result is the CURLOPT_CONNECT_TO entry
/// "host::ohost:oport" that sends its connection to the override. Empty,
/// with *parts untouched, otherwise.
std::string RouteToService(const std::string& hostPort, UrlParts* parts);

}  // namespace qz
