// The archive's file as SQLite's own file layer is to be given it.
#pragma once

#include <string>

namespace qz {

/// The name SQLite opens, and the name of its file layer (nullptr: the
/// default one).
struct DatabaseFile {
  std::string path;
  const char* vfs = nullptr;
};

/// path (UTF-8) as SQLite is to open it: on Windows in the "\\?\" form and
/// through the layer that takes paths beyond MAX_PATH; elsewhere as it is.
DatabaseFile DatabaseFileOf(const std::string& path);

}  // namespace qz
