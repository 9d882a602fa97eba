// The window's default save folder on Windows.
#pragma once

#include <string>

namespace qz {

/// The folder of qzalbum.exe, without a trailing backslash.
std::wstring ProgramFolderWin();

/// An installed copy saves into the user's Pictures folder + "\qzalbum"; the
/// portable zip's copy into its own folder, as it always did. Installed: the
/// program folder lies under %LOCALAPPDATA%\Programs (where the installer
/// puts it) or a Program Files folder, or holds the installer's
/// uninstall.exe (an install into a folder the user chose).
std::wstring DefaultSaveFolderWin();

}  // namespace qz
