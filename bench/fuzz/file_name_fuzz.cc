// Fuzz target of the file-name routines: ToFileNamePart, SafeNamePart,
// FitFileName and AlbumFolderName. Their results must stand as one name
// inside a folder: no "/" (and, for the name that reaches the file system,
// no NUL) in the UTF-8 form, never "." or "..", and within the byte bound
// with the suffix; a folder's name never ends in a dot or a space.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "bench/fuzz/fuzz_support.h"
#include "download/folders.h"
#include "download/safe_name.h"
#include "text/code_page.h"

namespace {

using qz::fuzz::Require;

bool IsDotName(const std::string& utf8) { return utf8 == "." || utf8 == ".."; }

void CheckNamePart(const std::string& title) {
  const std::string part = qz::ToFileNamePart(title);
  const std::string partUtf8 = qz::LocalToUtf8(part);
  Require(partUtf8.find('/') == std::string::npos, "ToFileNamePart leaves no '/'");
  Require(!IsDotName(partUtf8), "ToFileNamePart never gives '.' or '..'");
  Require(part.empty() == title.empty(), "ToFileNamePart is empty only for an empty title");

  const std::string safe = qz::SafeNamePart(title);
  const std::string safeUtf8 = qz::LocalToUtf8(safe);
  Require(safeUtf8.find_first_of(std::string("/\0", 2)) == std::string::npos,
          "SafeNamePart leaves no '/' and no NUL");
  Require(!IsDotName(safeUtf8), "SafeNamePart never gives '.' or '..'");
}

void CheckFit(const std::string& stem, const std::string& suffix, size_t maxBytes) {
  const std::string fitted = qz::FitFileName(stem, suffix, maxBytes);
  Require(stem.compare(0, fitted.size(), fitted) == 0, "FitFileName keeps a prefix of the stem");
  if (qz::LocalToUtf8(stem + suffix).size() <= maxBytes) {
    Require(fitted == stem, "FitFileName keeps a stem that fits");
  }
  if (!fitted.empty() || qz::LocalToUtf8(suffix).size() <= maxBytes) {
    Require(qz::LocalToUtf8(fitted + suffix).size() <= maxBytes,
            "FitFileName's name with the suffix is within the bound");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const size_t maxBytes = input.ConsumeIntegralInRange<size_t>(0, 300);
  const bool jpgSuffix = input.ConsumeBool();
  const std::string suffix = jpgSuffix ? ".JPG" : input.ConsumeRandomLengthString(12);
  const std::string title = input.ConsumeRemainingBytesAsString();

  CheckNamePart(title);
  CheckFit(title, suffix, maxBytes);
  CheckFit(qz::SafeNamePart(title), ".JPG", 255);
  const std::string folder = qz::LocalToUtf8(qz::AlbumFolderName(title));
  Require(!folder.empty() && folder.size() <= 255, "AlbumFolderName fits one file name");
  Require(folder.back() != '.' && folder.back() != ' ', "AlbumFolderName ends in no dot or space");
  return 0;
}
