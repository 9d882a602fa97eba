#include "download/failure_list.h"

#include <cstdio>

#include "download/file_system.h"
#include "download/safe_name.h"
#include "text/code_page.h"

namespace qz {
namespace {

/// A field of one line: tabs and line breaks would split it.
std::string Field(const std::string& local) {
  std::string text = LocalToUtf8(local);
  for (char& c : text) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace

std::string FailureListName() {
  static const std::string kName = LocalText("下载失败清单.txt");
  return kName;
}

std::string WriteFailureList(const std::string& accountFolder,
                             const std::vector<FailedPhoto>& failures) {
  std::string path = accountFolder + "/" + FailureListName();
  std::FILE* file = OpenForWriting(ToFileSystemPath(path));
  if (file == nullptr) return std::string();
  for (const FailedPhoto& f : failures) {
    std::string line = Field(f.albumFolder) + "\t" + Field(f.title) + "\t" + Field(f.address) +
                       "\t" + f.reason + "\n";
    std::fwrite(line.data(), 1, line.size(), file);
  }
  bool ok = std::fflush(file) == 0;
  ok = std::fclose(file) == 0 && ok;
  return ok ? path : std::string();
}

}  // namespace qz
