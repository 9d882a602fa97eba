// The photos of one album, listed without saving anything: the engine's
// album task runs on this thread and its photo tasks are collected.
#pragma once

#include <string>
#include <vector>

namespace qz {

/// One photo of a list (texts in the local code page).
struct ListedPhoto {
  std::string title;
  std::string address;
  std::string key;  ///< the service's id of the photo; empty where the dialect names none
};

/// Lists album albumId of the account in the friend-number edit (the album
/// list must have been fetched). False with *err when its photo list
/// could not be fetched.
bool ListAlbumPhotos(const std::string& albumId, std::vector<ListedPhoto>* photos,
                     std::string* err);

}  // namespace qz
