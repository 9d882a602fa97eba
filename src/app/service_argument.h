// The window's one command-line setting: --service HOST[:PORT].
#pragma once

#include <string>

namespace qz {

/// The value of "--service VALUE" or "--service=VALUE" in argv (the last one
/// given); empty when absent or when the flag has no value.
std::string ServiceArgument(int argc, char** argv);

/// Applies QZALBUM_SERVICE, then --service (which wins). Call once at start,
/// before other threads run.
void ApplyServiceSetting(int argc, char** argv);

}  // namespace qz
