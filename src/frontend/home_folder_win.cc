// HomeFolder on Windows: %USERPROFILE%.
#include <cstdlib>

#include "frontend/home_folder.h"
#include "text/wide_path.h"

namespace qz {

bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

std::string HomeFolder() {
  const wchar_t* profile = _wgetenv(L"USERPROFILE");
  if (profile == nullptr || profile[0] == L'\0') return "";
  return Utf8FromWide(profile);
}

}  // namespace qz
