// The page of an account (index.html in the account folder): one tile per
// album folder, with its cover, name, description, count and dates, leading
// to the album's own page.
#pragma once

#include <string>
#include <vector>

#include "gallery/album_record.h"

namespace qz {

/// One album as its tile shows it.
struct AlbumTile {
  std::string folder;  ///< the album folder's name in the account folder (UTF-8)
  AlbumRecord album;   ///< its metadata; photos may be left out
  std::size_t saved = 0;   ///< photos saved in the folder
  std::size_t listed = 0;  ///< photos in its list
  std::string cover;   ///< the cover picture's address relative to the album folder; empty: none
};

/// The page's HTML (UTF-8), the tiles in the order given.
std::string AccountPageHtml(const std::string& account, const std::vector<AlbumTile>& albums);

}  // namespace qz
