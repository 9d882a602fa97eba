// The progress text of status part 2 and the window's progress bar.
#pragma once

#include <string>

namespace qz {

/// "done/found" in decimal.
std::string StatusProgress(int done, int found);
/// Writes StatusProgress to status part 2 and the progress bar.
void ShowProgress(int done, int found);

}  // namespace qz
