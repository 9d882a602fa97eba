// ShownPath on Linux: "/" is the separator already.
#include "text/shown_path.h"

namespace qz {

std::string ShownPath(std::string path) { return path; }

}  // namespace qz
