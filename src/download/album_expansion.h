// Album expansion: one album task to one photo task per photo.
#pragma once

#include <string>
#include <vector>

#include "download/photo_list.h"

namespace qz {

class Downloader;

/// Fetches the album's photo list (the catalogue's photo-list base, the
/// run's account), adds its photos to PhotosFound and queues one photo task
/// per title.
void ExpandClassicAlbum(Downloader& downloader, const std::string& albumId,
                        const std::string& albumFolder);

/// The shared end of every album expansion, for the photos its list named:
/// counts them, leaves out those the archive holds, and queues one photo task
/// each (a dry run plans them instead; an untitled one is named at random).
/// Ends the album's opening; the caller still ends its task.
void QueueListedPhotos(Downloader& downloader, const std::string& albumId,
                       const std::string& albumFolder, std::vector<PhotoEntry> photos);

/// Status part 1 while an album's photo list is read, and once it is read
/// (local code page); both dialects show the same texts.
const std::string& AnalysingLinksText();
const std::string& AnalysedLinksText();

/// The photo-list address of an album under the photo-list base.
std::string PhotoListAddress(const std::string& base, const std::string& friendNumber,
                             const std::string& albumId);

}  // namespace qz
