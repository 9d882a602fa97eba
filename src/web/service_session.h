// The logged-in session of today's service: who the viewer is and the
// token every request carries.
//
// The cookies themselves live in the web session's cookie store, so every
// request of that session sends them; this holds what queries need besides.
#pragma once

#include <string>

namespace qz {

struct ServiceSession {
  std::string uin;  // the viewer's QQ number, digits only
  std::string gTk;  // decimal g_tk of p_skey (skey without one)
};

}  // namespace qz
