// The qq_photo_key of one album: the photo list's answers set the cookie in
// the session's shared store, and an album's later pages and floatview
// requests must send the key its own pages set, not the one another album
// listed meanwhile set.
#pragma once

#include <string>
#include <vector>

#include "catalogue/service_list_request.h"

namespace qz {

class Catalogue;

/// Name of the cookie.
extern const char kPhotoKeyCookie[];

/// The key of one album, kept between its list requests. One object per
/// album listing, used by one thread.
class AlbumPhotoKey {
 public:
  /// FetchServiceList with the store holding this album's key while the
  /// request runs (none before its first answer set one), and the key the
  /// answer left kept for the next request. Requests of different albums
  /// of one catalogue take turns.
  ServiceAnswer fetch(Catalogue& catalogue, const std::string& url, const char* arrayKey);

 private:
  std::vector<std::string> lines_;  // the album's cookie as the store held it
};

}  // namespace qz
