// The failure list: its lines, its place, and its writing (the system's
// part: WriteListFile and RemovePlainFile of file_system.h).
#include "download/failure_list.h"

#include "download/file_system.h"
#include "download/safe_name.h"
#include "text/code_page.h"
#include "text/terminal_text.h"

namespace qz {
namespace {

/// A field of one line: tabs and line breaks would split it, and the list
/// is read on a terminal too.
std::string Field(const std::string& local) { return ListLineField(LocalToUtf8(local)); }

// path in the local code page.
bool IsFolderAt(const std::string& path) { return IsFolder(ToFileSystemPath(path)); }

}  // namespace

std::string FailureListName() {
  static const std::string kName = LocalText("下载失败清单.txt");
  return kName;
}

std::string FailureListPath(const std::string& accountFolder) {
  std::string path = accountFolder + "/" + FailureListName();
  static const std::string kStem = LocalText("下载失败清单_");
  for (int n = 2; IsFolderAt(path) && n < 1000; ++n)
    path = accountFolder + "/" + kStem + std::to_string(n) + ".txt";
  return path;
}

bool WriteFailureList(const std::string& path, const std::vector<FailedPhoto>& entries,
                      std::string* error) {
  std::string text;
  for (const FailedPhoto& f : entries) {
    text += Field(f.albumFolder) + "\t" + Field(f.title) + "\t" + Field(f.address) + "\t" +
            ListLineField(f.reason) + "\n";
  }
  bool ok = WriteListFile(ToFileSystemPath(path), text, error);
  if (!ok) RemoveFailureList(path);
  return ok;
}

const char* SavedSmallerReason() {
  return "saved at a smaller size: the list of largest pictures could not be read";
}

const char* SavedSmallerBeforeReason() {
  return "saved at a smaller size by an earlier run: the list of largest pictures still "
         "could not be read";
}

void RemoveFailureList(const std::string& path) {
  if (!IsFolderAt(path)) RemovePlainFile(ToFileSystemPath(path));
}

}  // namespace qz
