// Album expansion: one album task to one photo task per photo.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "download/photo_list.h"

namespace qz {

struct AlbumTask;
struct RunContext;

/// Fetches the album's photo list (under the photo-list base its listing
/// named, for the run's account) and queues its photos in batches while it
/// arrives. An album no listing named has no list base: its list fails,
/// saying so.
void ExpandClassicAlbum(RunContext& context, const AlbumTask& album);

/// One batch of an album's photos, as its list is read: counts them, leaves
/// out those the archive holds, and queues one photo task each (a dry run
/// plans them instead; an untitled one is named at random). A photo the
/// archive holds at a smaller form is fetched to replace it when its entry
/// now names the largest form, and is left out, and listed, when it still
/// does not.
void QueuePhotoBatch(RunContext& context, const std::string& albumId,
                     const std::shared_ptr<const std::string>& albumFolder,
                     std::vector<PhotoEntry> photos);

/// The album's list has been read: ends the album's opening.
void EndAlbumOpening(RunContext& context);

/// The shared end of an album expansion that reads its list whole:
/// QueuePhotoBatch of every photo the list named, then EndAlbumOpening. The
/// caller still ends its task.
void QueueListedPhotos(RunContext& context, const std::string& albumId,
                       const std::string& albumFolder, std::vector<PhotoEntry> photos);

/// Status part 1 while an album's photo list is read, and once it is read
/// (local code page); both dialects show the same texts.
const std::string& AnalysingLinksText();
const std::string& AnalysedLinksText();

/// The photo-list address of an album under the photo-list base.
std::string PhotoListAddress(const std::string& base, const std::string& friendNumber,
                             const std::string& albumId);

}  // namespace qz
