// Which photos have small pictures: the same on every system.
#include "gallery/thumbnail.h"

namespace qz {
namespace {

bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char c = s[s.size() - suffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

}  // namespace

bool ThumbnailReads(std::string_view fileName) {
  return EndsWithNoCase(fileName, ".jpg") || EndsWithNoCase(fileName, ".jpeg");
}

}  // namespace qz
