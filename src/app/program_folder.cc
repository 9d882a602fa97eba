// The program's own folder.
#include "app/program_folder.h"

#include <limits.h>
#include <unistd.h>

#include "text/code_page.h"

namespace qz {

std::string FolderOfProgramPath(const std::string& path) {
  const size_t last = path.rfind('/');
  if (last == std::string::npos) return std::string();
  if (last == 0) return "/";
  return path.substr(0, last);
}

namespace {

std::string& CommandPath() {
  static std::string path;
  return path;
}

}  // namespace

void SetCommandPath(const std::string& path) { CommandPath() = path; }

std::string ProgramFolder() {
  if (!CommandPath().empty()) return Utf8ToLocal(FolderOfProgramPath(CommandPath()));
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) return std::string();
  return Utf8ToLocal(FolderOfProgramPath(std::string(buffer, static_cast<size_t>(length))));
}

std::string DefaultSaveFolder(const std::string& programFolder, const std::string& picturesFolder) {
  const bool writable =
      !programFolder.empty() && ::access(LocalToUtf8(programFolder).c_str(), W_OK | X_OK) == 0;
  return writable ? programFolder : picturesFolder;
}

}  // namespace qz
