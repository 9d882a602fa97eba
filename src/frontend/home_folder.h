// The user's home folder, and "~" in a path a user wrote.
#pragma once

#include <string>

namespace qz {

/// The home folder: on Linux $HOME, else the password database's entry of
/// this user (bytes); on Windows %USERPROFILE% (UTF-8). Empty when neither
/// is had. One implementation per system (home_folder_*.cc).
std::string HomeFolder();

/// True for "/", and on Windows for "\\" too.
bool IsPathSeparator(char c);

/// value with a leading "~" standing alone or before "/" (on Windows "\"
/// too) replaced by home: "~" and "~/Pictures". "~name", a "~" elsewhere
/// and every value when home is empty stay as written.
std::string ExpandHome(const std::string& value, const std::string& home);

}  // namespace qz
