// Whether qzalbum.exe is an installed copy or the portable one, which
// decides where the window saves by default.
#pragma once

#include <string>
#include <vector>

namespace qz {

/// True when the Windows path programFolder lies in one of installRoots
/// (the installer's %LOCALAPPDATA%\Programs, and Program Files): the folder
/// itself or one under it, letters' case ignored, "/" and "\" alike. Empty
/// roots are skipped.
bool IsUnderInstallRoot(const std::string& programFolder,
                        const std::vector<std::string>& installRoots);

}  // namespace qz
