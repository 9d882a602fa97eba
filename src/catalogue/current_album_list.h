// The album list of today's service: every page of fcg_list_album_v3 into
// the rows of the album table.
#pragma once

#include <string>
#include <vector>

#include "ui/engine_results.h"

#include "catalogue/album_list_request.h"

struct json_object;

namespace qz {

class Catalogue;

/// One album as listed (texts UTF-8).
struct CurrentAlbum {
  std::string id, name, desc, total, priv;
  bool allowAccess = true;  // false: listed, but this viewer cannot open it
  std::string question;     // what a priv 5 album asks; empty when none
  long long created = -1;   // createtime, Unix seconds; -1 when not listed
  long long modified = -1;  // modifytime, Unix seconds; -1 when not listed
};

/// True for an album opened by a password (priv 2) or the answer to its
/// question (priv 5).
bool LockedByAnswer(const CurrentAlbum& album);

/// The albums of one page's "data", from whichever of albumListModeSort,
/// albumListModeClass[].albumList and albumList hold them, in that order.
std::vector<CurrentAlbum> AlbumsOfPage(json_object* data);

/// The type column for a priv code: 公开, 加密, 仅自己, 好友, 回答问题,
/// 指定好友, 部分好友不可见 (UTF-8); empty for other codes.
std::string PrivTypeText(const std::string& priv);

/// The retrieval of AlbumListWorker in this dialect, on the calling thread:
/// every page for the request's account, rows appended as the classic table
/// has them, each with its facts. A failure (among them a page that is no
/// album list) is shown in a message and is the result's error (kFailed,
/// UTF-8), with the rows that came before it. An account without albums is
/// no failure.
AlbumListResult CurrentAlbumListWorker(Catalogue& catalogue, const AlbumListRequest& request);

}  // namespace qz
