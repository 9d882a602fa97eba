// The photo lists of today's service: every page of cgi_list_photo, the
// largest picture of each photo, and the album's photo tasks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "download/photo_list.h"

struct json_object;

namespace qz {

struct AlbumTask;
struct RunContext;

/// One entry of a photo list (texts UTF-8).
struct CurrentPhoto {
  std::string key;        // lloc: the photo's identity
  std::string title;      // name
  std::string address;    // the largest picture, or a video's download address
  bool needsRaw = false;  // no raw address listed: the floatview list may have it
  bool reduced = false;   // address is a smaller form: the floatview list did not name a larger
  int picture = 1;        // the n-th different picture the list names under key
  std::string missing;    // why it cannot be downloaded; empty when it can
  PhotoFacts facts;       // desc, rawshoottime, uploadtime (else modifytime), size, is_video
};

/// The photo of one list entry: raw (raw_upload 1), else origin_url or
/// origin (origin_upload 1), else url, else pre; a video's download_url.
/// Flags and numbers are read in any of the service's forms (JsonFlag);
/// stray backslashes are taken out of addresses. An is_video flag that
/// cannot be read makes the entry unusable (a cover saved for a video
/// would pass as the photo). Its times are read as ListTime reads them.
CurrentPhoto PhotoOfEntry(json_object* entry);

/// Bounds of one album's list: pages beyond twice what the service's own
/// totals need (plus two) or beyond the hard cap cut the list, which is
/// then reported as incomplete. perPage is the first page's size.
int ListPageBound(long long expectedPhotos, long long perPage);
constexpr int kMaxListPages = 20000;

/// The list half of the album task: refuses (false) an album its listing
/// says the viewer may not open; otherwise reads the album's lists and
/// hands its photos to batch in list order, as ExpandCurrentAlbum says
/// (never an empty batch). Failures are counted and listed in the run.
///
/// What the album's listing gave (album.facts) decides the refusal, the
/// answer sent for a locked album and the total the photos are checked
/// against. An album no listing named (facts.listed false) is asked for
/// as it is: no refusal, no answer, no total.
bool ListCurrentAlbum(RunContext& context, const AlbumTask& album,
                      const std::function<void(std::vector<PhotoEntry>)>& batch);

/// The album task of this dialect: refuses an album the viewer may not
/// open, fetches every page (and the floatview list where raw addresses are
/// missing) and queues one photo task per photo, in list order, as each
/// page arrives: where a page holds photos without a raw address, the
/// floatview pages that name them are read first (from the first such key
/// on, each page from the last key of the one before, none asked twice),
/// so that only about a page of photos waits. Failures are counted and
/// listed like the classic ones.
///
/// Pages advance by the photos received; the list ends at totalInAlbum
/// (unless more came already), an empty page, a page with nothing new, or
/// ListPageBound (then incomplete). Photos are told apart by key and
/// address. An entry with a key or an address that cannot be used is a
/// listed failure; a damaged entry without either is listed when the
/// page's totalInPage shows a photo missing. The photos the floatview list
/// does not name (it failed, was cut or ended without them) are queued
/// reduced. An album
/// whose list brought another number of photos than the album list's total
/// is reported (fewer: counted as a failed album).
void ExpandCurrentAlbum(RunContext& context, const AlbumTask& album);

}  // namespace qz
