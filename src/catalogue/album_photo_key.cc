// AlbumPhotoKey: the album's own qq_photo_key in the store, one album at a time.
#include "catalogue/album_photo_key.h"

#include <mutex>

#include "catalogue/catalogue.h"
#include "web/cookie_jar.h"

namespace qz {

const char kPhotoKeyCookie[] = "qq_photo_key";

ServiceAnswer AlbumPhotoKey::fetch(Catalogue& catalogue, const std::string& url,
                                   const char* arrayKey) {
  // List requests start one at a time anyway (the pacer): taking turns here
  // costs little, and no other album's answer can change the store between
  // putting this album's key in and reading back what its answer set.
  std::lock_guard<std::mutex> lock(catalogue.photoKeyMutex());
  WebSession& web = catalogue.web();
  RemoveCookies(web, kPhotoKeyCookie);
  RestoreCookieLines(web, lines_);
  ServiceAnswer answer = FetchServiceList(catalogue, url, arrayKey);
  std::vector<std::string> now = CookieLines(web, kPhotoKeyCookie);
  if (!now.empty()) lines_ = std::move(now);
  return answer;
}

}  // namespace qz
