// FolderPages: what is made from the album folders' metadata files at the
// end of a run, before the final sync (the engine installs the gallery).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qz {

/// Called with the album folders of the run that got their metadata file
/// and the account folder (local code page); returns the line the
/// completion message gains (local code page), empty for none.
using FolderPages = std::function<std::string(const std::vector<std::string>& albumFolders,
                                              const std::string& accountFolder)>;

}  // namespace qz
