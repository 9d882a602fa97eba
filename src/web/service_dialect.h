// Which dialect of the photo service the engine speaks.
//
// kClassic: route lookup, GBK lists, password-digest login. kCurrent: the
// JSON lists behind a QR-code or browser-cookie login. The engine starts in
// kClassic; the front ends choose (their default is kCurrent) before any
// command runs.
#pragma once

#include <string>

namespace qz {

enum class ServiceDialect { kClassic, kCurrent };

/// "current" or "classic" into *dialect; false for any other text.
bool ParseServiceDialect(const std::string& text, ServiceDialect* dialect);
ServiceDialect CurrentServiceDialect();
void SetServiceDialect(ServiceDialect dialect);
/// True when the engine speaks the JSON dialect.
inline bool SpeaksCurrentDialect() { return CurrentServiceDialect() == ServiceDialect::kCurrent; }

/// The dialect a front end starts with: the argument when given, else
/// QZALBUM_API, else kCurrent. False (with *err) when a given text is
/// neither dialect.
bool ChooseServiceDialect(const std::string& argument, std::string* err);

}  // namespace qz
