// HideFile on Linux: the file's leading dot already hides it.
#include "download/hidden_file.h"

namespace qz {

bool HideFile(const std::string& /*path*/) { return true; }

}  // namespace qz
