// The text of a settings file as UTF-8, whichever encoding an editor saved.
#pragma once

#include <string>
#include <string_view>

namespace qz {

/// True when bytes is well-formed UTF-8 throughout.
bool IsUtf8(std::string_view bytes);

/// The file's text in UTF-8. Linux: the bytes as read (paths are bytes
/// there). Windows: a text that is no valid UTF-8 is taken as the ANSI code
/// page (what Notepad saves as "ANSI") and converted. One implementation per
/// system (settings_text_*.cc).
std::string SettingsTextAsUtf8(const std::string& bytes);

}  // namespace qz
