// download --json: one JSON object (UTF-8) on stdout at the end of a run,
// for scripts: the counts of the run and of each album, every failure with
// its reason, and the exit status the command ends with.
#pragma once

#include <string>

#include "ui/engine_results.h"

namespace qz {

/// The summary of run as one line of JSON. account in UTF-8.
std::string DownloadSummaryJson(const DownloadResult& run, const std::string& account,
                                int exitStatus);

}  // namespace qz
