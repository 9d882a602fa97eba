// AlbumEntry and the parsing of an album-list answer into entries.
#pragma once

#include <string>
#include <vector>

namespace qz {

/// One album as the service sent it (texts unconverted, untrimmed).
struct AlbumEntry {
  std::string name;
  std::string privacy;
  std::string description;
  std::string photoCount;
  std::string id;
};

/// Picks the albums out of an album list with the five patterns. One entry
/// per privacy match; a value another pattern did not supply is empty.
std::vector<AlbumEntry> ParseAlbumList(const std::string& albumList);

/// Whether an album-list answer holds the list's root element, <data>, in
/// any letter case and with or without attributes: an account without
/// albums still answers one, so an answer without it is no album list.
bool HasAlbumListRoot(const std::string& albumList);

/// "公开", "加密" or "好友" for the privacy codes "1", "2", "4"; empty else.
std::string AlbumTypeText(const std::string& privacy);

}  // namespace qz
