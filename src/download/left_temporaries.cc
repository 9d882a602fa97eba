// Removing named temporary files left in an album folder (left_temporaries.h).
#include "download/left_temporaries.h"

#include "download/file_system.h"
#include "download/folder_files.h"

namespace qz {

bool IsTemporaryName(const std::string& name) {
  const std::string prefix = kTemporaryPrefix, suffix = kTemporarySuffix;
  // Strictly longer than prefix (9 bytes) and suffix (5) together, so at least one byte stands
  // between them: ".qzalbum-.part" is refused, ".qzalbum-a.part" passes. ".qzalbum.lock" lacks the
  // prefix's dash and stays.
  return name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) &&
         name.ends_with(suffix);
}

int RemoveLeftTemporaries(const std::string& path) {
  int removed = 0;
  ForEachRegularFile(
      path, [](const char* name) { return IsTemporaryName(name); },
      [&](const char* name, int64_t) {
        RemovePlainFile(path + "/" + name);
        ++removed;
      });
  return removed;
}

}  // namespace qz
