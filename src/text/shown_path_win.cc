// ShownPath on Windows: "\" for "/".
#include "text/shown_path.h"

#include <algorithm>

namespace qz {

std::string ShownPath(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

}  // namespace qz
