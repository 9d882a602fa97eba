// IsUnderInstallRoot.
#include "frontend/installed_copy.h"

namespace qz {
namespace {

// The path compared: "/" as "\", ASCII letters small (the file system of
// Windows ignores their case), no trailing separator.
std::string Comparable(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '/') c = '\\';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    out += c;
  }
  while (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

}  // namespace

bool IsUnderInstallRoot(const std::string& programFolder,
                        const std::vector<std::string>& installRoots) {
  const std::string folder = Comparable(programFolder);
  for (const std::string& root : installRoots) {
    const std::string prefix = Comparable(root);
    if (prefix.empty() || folder.compare(0, prefix.size(), prefix) != 0) continue;
    if (folder.size() == prefix.size() || folder[prefix.size()] == '\\') return true;
  }
  return false;
}

}  // namespace qz
