// The list of photos a run could not save (and of photos saved under
// another name than their list gave, or at a smaller form than their
// largest), as a text file for the user.
#pragma once

#include <string>
#include <vector>

#include "download/download_run.h"

namespace qz {

/// File name of the list inside the account folder (local code page).
std::string FailureListName();

/// Path of the list in accountFolder: accountFolder/FailureListName(), or,
/// when an album folder took that name, the first "下载失败清单_N.txt" that
/// is no folder.
std::string FailureListPath(const std::string& accountFolder);

/// Writes the entries (UTF-8, one tab-separated line each: album folder,
/// title, address, reason) to path, replacing an older list only once the
/// new one is whole (a temporary file renamed into place). False, with a
/// plain-English reason, when it could not be written; the older list is
/// then gone as well, so that it cannot pass for this run's.
bool WriteFailureList(const std::string& path, const std::vector<FailedPhoto>& entries,
                      std::string* error);

/// The reasons listed for a photo saved at a smaller form than its largest:
/// by this run, and by an earlier one (not fetched again).
const char* SavedSmallerReason();
const char* SavedSmallerBeforeReason();

/// Removes the list an earlier run left at path, if any.
void RemoveFailureList(const std::string& path);

}  // namespace qz
