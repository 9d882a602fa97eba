// WriteAlbumGallery and WriteAccountGallery: the metadata read, the small
// pictures prepared, the page written with WriteListFile.
#include "gallery/gallery.h"

#include "download/file_system.h"
#include "download/safe_name.h"
#include "gallery/account_page.h"
#include "gallery/album_page.h"
#include "gallery/album_record.h"
#include "gallery/subfolders.h"
#include "gallery/thumbnails.h"

namespace qz {
namespace {

// The cover: the album's first saved picture, as its page shows it small.
std::string CoverOf(const std::string& folder, const AlbumRecord& album) {
  // The cover goes into an img element, so videos are passed over along with photos that were not
  // saved: for a failed photo, a video and a picture, the third is taken. The index counts all
  // photos, as ExistingThumbnail expects the place in the full list.
  for (std::size_t i = 0; i < album.photos.size(); ++i) {
    const PagePhoto& photo = album.photos[i];
    if (photo.file.empty() || photo.video) continue;
    const std::string thumbnail = ExistingThumbnail(folder, album, i);
    return thumbnail.empty() ? photo.file : thumbnail;
  }
  return {};
}

}  // namespace

const char* GalleryPageName() { return "index.html"; }

bool WriteAlbumGallery(const std::string& albumFolder, std::string* err) {
  const std::string folder = ToFileSystemPath(albumFolder);
  AlbumRecord record;
  std::string error;
  // Nothing is written before the metadata is read, so a failure here leaves an existing page as
  // it was.
  if (!ReadAlbumRecord(folder + "/" + AlbumRecordFileName(), &record, &error)) {
    *err = AlbumRecordFileName() + ": " + error;
    return false;
  }
  ThumbnailCount count;
  // Must come before the page is built, as the page names the small pictures by the addresses
  // returned here, one for each photo index.
  const std::vector<std::string> thumbnails = PrepareThumbnails(folder, record, &count);
  if (!WriteListFile(folder + "/" + GalleryPageName(), AlbumPageHtml(record, thumbnails), &error)) {
    *err = std::string(GalleryPageName()) + ": " + error;
    return false;
  }
  return true;
}

bool WriteAccountGallery(const std::string& accountFolder, std::string* err) {
  const std::string folder = ToFileSystemPath(accountFolder);
  std::vector<AlbumTile> tiles;
  std::string account;
  for (const std::string& name : SubfolderNames(folder)) {
    const std::string albumFolder = folder + "/" + name;
    AlbumTile tile;
    std::string error;
    // A folder without readable metadata is no album and gets no tile; it does not fail the
    // account page.
    if (!ReadAlbumRecord(albumFolder + "/" + AlbumRecordFileName(), &tile.album, &error)) continue;
    tile.folder = name;
    // The list length, the saved count and the cover all need the photos, so they are taken before
    // the list is cleared below.
    tile.listed = tile.album.photos.size();
    for (const PagePhoto& photo : tile.album.photos) tile.saved += photo.file.empty() ? 0 : 1;
    tile.cover = CoverOf(albumFolder, tile.album);
    tile.album.photos.clear();  // a tile needs none; a large account keeps little
    // The first album that names an account gives it to the whole page.
    if (account.empty()) account = tile.album.account;
    tiles.push_back(std::move(tile));
  }
  // When no album names an account, the last part of the path serves: "/albums/12345" gives
  // "12345".
  if (account.empty()) {
    const std::size_t slash = folder.find_last_of('/');
    account = slash == std::string::npos ? folder : folder.substr(slash + 1);
  }
  std::string error;
  // Written even without a single tile, so a run that finds no album still leaves a page.
  if (!WriteListFile(folder + "/" + GalleryPageName(), AccountPageHtml(account, tiles), &error)) {
    *err = std::string(GalleryPageName()) + ": " + error;
    return false;
  }
  return true;
}

std::string GalleryLine(const std::string& accountPagePath) {
  return "相册浏览页: " + accountPagePath;
}

}  // namespace qz
