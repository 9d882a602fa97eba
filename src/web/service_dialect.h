// Which dialect of the photo service a web session speaks.
//
// kClassic: route lookup, GBK lists, password-digest login. kCurrent: the
// JSON lists behind a QR-code or browser-cookie login. A session starts in
// kClassic; the front ends choose (their default is kCurrent) before any
// command runs.
#pragma once

#include <string>

namespace qz {

class WebSession;

enum class ServiceDialect { kClassic, kCurrent };

/// "current" or "classic" into *dialect; false for any other text.
bool ParseServiceDialect(const std::string& text, ServiceDialect* dialect);

}  // namespace qz
