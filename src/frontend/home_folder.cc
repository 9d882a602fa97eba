// ExpandHome.
#include "frontend/home_folder.h"

namespace qz {

std::string ExpandHome(const std::string& value, const std::string& home) {
  if (home.empty() || value.empty() || value[0] != '~') return value;
  if (value.size() == 1) return home;
  if (!IsPathSeparator(value[1])) return value;
  // "~/" under a home of "/" gives "/x", not "//x".
  const bool homeEndsInSeparator = IsPathSeparator(home.back());
  return home + value.substr(homeEndsInSeparator ? 2 : 1);
}

}  // namespace qz
