// Parsing of the album list: five patterns, one capture list each, paired by
// position. The row count is the number of privacy matches; a shorter list
// gives empty values instead of a read past its end.
#include "catalogue/album_entry.h"

#include "facilities/pattern_matcher.h"
#include "text/code_page.h"

namespace qz {
namespace {

const char* const kAlbumPatterns[5] = {
    R"(<name><!\[CDATA\[(.*?) \]\]></name>)",
    R"(<priv>(.*?)</priv>)",
    R"(<desc><!\[CDATA\[(.*?) \]\]></desc>)",
    R"(<total>(.*?)</total>)",
    R"(<id>(.*?)</id>)",
};

const std::string& At(const std::vector<std::string>& list, size_t i) {
  static const std::string kEmpty;
  return i < list.size() ? list[i] : kEmpty;
}

}  // namespace

std::vector<AlbumEntry> ParseAlbumList(const std::string& albumList) {
  PatternMatcher matcher;
  std::vector<std::string> lists[5];
  for (int p = 0; p < 5; ++p) {
    matcher.create(kAlbumPatterns[p]);
    matcher.execute(albumList);
    lists[p] = matcher.subMatches(1);
  }

  std::vector<AlbumEntry> entries(lists[1].size());
  for (size_t i = 0; i < entries.size(); ++i) {
    entries[i] = {At(lists[0], i), At(lists[1], i), At(lists[2], i), At(lists[3], i),
                  At(lists[4], i)};
  }
  return entries;
}

bool HasAlbumListRoot(const std::string& albumList) {
  PatternMatcher matcher;
  matcher.create(R"(<data[\s/>])");
  return matcher.execute(albumList) > 0;
}

std::string AlbumTypeText(const std::string& privacy) {
  static const std::string kPublic = LocalText("公开");
  static const std::string kEncrypted = LocalText("加密");
  static const std::string kFriends = LocalText("好友");
  if (privacy == "1") return kPublic;
  if (privacy == "2") return kEncrypted;
  if (privacy == "4") return kFriends;
  return std::string();
}

}  // namespace qz
