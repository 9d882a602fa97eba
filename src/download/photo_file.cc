// SavePhotoFile: the bytes into a new file, named by the first free
// candidate name (create-new, never over an existing file).
#include "download/photo_file.h"

#include "download/folders.h"
#include "download/new_file.h"
#include "download/random_name.h"
#include "download/safe_name.h"
#include "text/code_page.h"

namespace qz {
namespace {

constexpr int kMaxNameDraws = 100;

/// The name of draw number `draw` (0 is the first choice).
std::string CandidateName(const std::string& stem, int saveMode, int draw) {
  static const std::string kSuffix = ".JPG";
  if (saveMode == kSaveByRandomName) return MakeRandomName() + kSuffix;
  if (draw == 0) return FitFileName(stem, kSuffix) + kSuffix;
  std::string suffix = "_" + MakeRandomName() + kSuffix;
  return FitFileName(stem, suffix) + suffix;
}

}  // namespace

bool SavePhotoFile(const std::string& folder, const std::string& title, std::string_view bytes,
                   int saveMode, std::string* savedName, std::string* error) {
  std::string dir = ToFileSystemPath(folder);
  NewFile file;
  if (!file.Create(dir, error) || !file.Write(bytes, error)) return false;
  std::string stem = saveMode == kSaveByTitle ? SafeNamePart(title) : std::string();
  for (int draw = 0; draw < kMaxNameDraws; ++draw) {
    std::string name = CandidateName(stem, saveMode, draw);
    switch (file.Name(dir + "/" + LocalToUtf8(name), error)) {
      case NewFile::Naming::kNamed:
        *savedName = name;
        return true;
      case NewFile::Naming::kFailed:
        return false;
      case NewFile::Naming::kTaken:
        break;
    }
  }
  *error = "no free file name";
  return false;
}

}  // namespace qz
