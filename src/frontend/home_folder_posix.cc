// HomeFolder on Linux: $HOME, else the password database.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "frontend/home_folder.h"

namespace qz {

bool IsPathSeparator(char c) { return c == '/'; }

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr)
    return "";
  return found->pw_dir;
}

}  // namespace qz
