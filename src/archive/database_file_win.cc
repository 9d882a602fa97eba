// DatabaseFileOf on Windows: SQLite's default layer refuses paths beyond
// MAX_PATH and hands them to the system as given; "win32-longpath" takes
// the "\\?\" form up to the system's own bound.
#include "archive/database_file.h"

#include "text/wide_path.h"

namespace qz {

DatabaseFile DatabaseFileOf(const std::string& path) {
  return DatabaseFile{Utf8FromWide(WideFilePath(path)), "win32-longpath"};
}

}  // namespace qz
