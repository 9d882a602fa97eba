// The list of photos a run could not save, as a text file for the user.
#pragma once

#include <string>
#include <vector>

#include "download/download_run.h"

namespace qz {

/// File name of the list inside the account folder (local code page).
std::string FailureListName();

/// Writes the failures (UTF-8, one tab-separated line each: album folder,
/// title, address, reason) to accountFolder/FailureListName(), replacing an
/// older list. Returns the path written (local code page), empty on failure.
std::string WriteFailureList(const std::string& accountFolder,
                             const std::vector<FailedPhoto>& failures);

}  // namespace qz
