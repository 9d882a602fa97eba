// SettingsTextAsUtf8 on Linux: file names are bytes, so the text stays as read.
#include "frontend/settings_text.h"

namespace qz {

std::string SettingsTextAsUtf8(const std::string& bytes) { return bytes; }

}  // namespace qz
