// The photo lists of today's service: every page of cgi_list_photo, the
// largest picture of each photo, and the album's photo tasks.
#pragma once

#include <string>
#include <vector>

struct json_object;

namespace qz {

class Downloader;

/// One entry of a photo list (texts UTF-8).
struct CurrentPhoto {
  std::string key;        // lloc: the photo's identity
  std::string title;      // name
  std::string address;    // the largest picture, or a video's download address
  bool needsRaw = false;  // no raw address listed: the floatview list may have it
  std::string missing;    // why it cannot be downloaded; empty when it can
};

/// The photo of one list entry: raw (raw_upload 1), else origin_url or
/// origin (origin_upload 1), else url, else pre; a video's download_url.
/// Stray backslashes are taken out of addresses.
CurrentPhoto PhotoOfEntry(json_object* entry);

/// The album task of this dialect: refuses an album the viewer may not
/// open, fetches every page (and the floatview list where raw addresses are
/// missing) and queues one photo task per photo, in list order: as each
/// page arrives, as long as every photo so far has its largest picture
/// named; the rest once the floatview list is read. Failures are counted
/// and listed like the classic ones.
void ExpandCurrentAlbum(Downloader& downloader, const std::string& albumId,
                        const std::string& albumFolder);

}  // namespace qz
