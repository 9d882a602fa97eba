// The progress text of status part 2 and the window's progress bar.
#pragma once

#include <string>

namespace qz {

/// "done/found" in decimal.
std::string StatusProgress(int done, int found);
/// Writes StatusProgress to status part 2 and the progress bar, unless a
/// later count of the run is already shown.
void ShowProgress(int done, int found);
/// Forgets the counts shown; each run starts with this.
void ResetProgress();

}  // namespace qz
