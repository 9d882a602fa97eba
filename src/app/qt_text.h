// Texts across the window boundary: local code page bytes <-> QString.
#pragma once

#include <QString>
#include <string>

namespace qz {

/// A core text (local code page) as a QString; no character is lost.
QString ToQString(const std::string& local);
/// A QString as a core text (local code page); no character is lost.
std::string ToLocalText(const QString& text);
/// ToLocalText for a secret: the UTF-8 copy made on the way is wiped.
std::string ToLocalSecret(const QString& text);

}  // namespace qz
