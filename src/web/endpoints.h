// The hosts of the photo service, as settings.
//
// Defaults are the service's public hosts. An override (--service HOST[:PORT]
// or QZALBUM_SERVICE) sends every request of the service to that one host:
// verification image, login, storage route, and the hosts inside the Referer
// and "u1" values. Set once at start, before other threads run.
#pragma once

#include <string>

namespace qz {

/// Sends every service request to host[:port]; empty restores the defaults.
void SetServiceOverride(const std::string& hostPort);
/// The override in force ("host[:port]"), empty when none.
std::string ServiceOverride();
/// Applies QZALBUM_SERVICE when it is set; returns whether it was.
bool LoadServiceFromEnvironment();

std::string CaptchaHost();   // verification image: /getimage
std::string LoginHost();     // login: /login
std::string RouteHost();     // storage route: /GetRoute
std::string StaticHost();    // inside the login's "u1" value
std::string MainSiteHost();  // the login's Referer

}  // namespace qz
