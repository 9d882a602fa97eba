// The user's pictures folder, where the window saves by default.
#pragma once

#include <string>

namespace qz {

/// XDG_PICTURES_DIR of the text of a user-dirs.dirs file (lines like
/// XDG_PICTURES_DIR="$HOME/图片"): the last line setting it, its quotes
/// removed, a leading "$HOME" replaced by home. Empty when no line sets it,
/// or sets it to a relative path or to the home folder itself (which
/// xdg-user-dirs writes for a folder turned off).
std::string PicturesFolderOfUserDirs(const std::string& text, const std::string& home);

/// The pictures folder. Linux: XDG_PICTURES_DIR of
/// ${XDG_CONFIG_HOME:-~/.config}/user-dirs.dirs, else ~/Pictures (bytes);
/// Windows: the known folder Pictures (UTF-8). Empty when it cannot be had.
/// One implementation per system (pictures_folder_*.cc).
std::string PicturesFolder();

}  // namespace qz
