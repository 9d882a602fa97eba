// The program's own folder.
#include "app/program_folder.h"

#include <limits.h>
#include <unistd.h>

#include "frontend/pictures_folder.h"
#include "text/code_page.h"

namespace qz {

// Finds the program's folder and decides whether photos are saved there. A path given to
// SetCommandPath goes before the /proc/self/exe link; a folder that fails the prefix or the write
// check gives way to the pictures folder. For example, /opt/qz/app gives /opt/qz, while /app gives
// / because an empty result means no folder.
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
  // readlink adds no terminator and cuts a long target silently, so a result that fills the buffer
  // may be incomplete and counts as a failure.
  if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) return std::string();
  return Utf8ToLocal(FolderOfProgramPath(std::string(buffer, static_cast<size_t>(length))));
}

bool IsPrefixFolder(const std::string& programFolder) {
  std::string folder = programFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // /usr/libexec/qzalbum splits into the name qzalbum and the parent name libexec, so it matches
  // by its parent.
  const size_t slash = folder.rfind('/');
  const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
  const std::string parent = slash == std::string::npos ? "" : folder.substr(0, slash);
  const size_t parentSlash = parent.rfind('/');
  const std::string parentName =
      parentSlash == std::string::npos ? parent : parent.substr(parentSlash + 1);
  return name == "bin" || name == "sbin" || name == "libexec" || parentName == "libexec";
}

std::string DefaultSaveFolder(const std::string& programFolder, const std::string& picturesFolder) {
  // The order keeps an empty folder from reaching access(). Creating files in a folder needs both
  // write and search permission.
  const bool portable = !programFolder.empty() && !IsPrefixFolder(programFolder) &&
                        ::access(LocalToFileSystem(programFolder).c_str(), W_OK | X_OK) == 0;
  return portable ? programFolder : picturesFolder;
}

std::string WindowSaveFolder() {
  const std::string pictures = PicturesFolder();
  return DefaultSaveFolder(ProgramFolder(),
                           pictures.empty() ? std::string() : FileSystemToLocal(pictures + "/qzalbum"));
}

}  // namespace qz
