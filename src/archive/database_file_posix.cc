// DatabaseFileOf on POSIX systems: the path as it is, the default layer.
#include "archive/database_file.h"

namespace qz {

DatabaseFile DatabaseFileOf(const std::string& path) { return DatabaseFile{path, nullptr}; }

}  // namespace qz
