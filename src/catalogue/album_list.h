// Album list retrieval: a QQ number to the rows of the album table.
#pragma once

#include <string>

#include "catalogue/album_list_request.h"
#include "ui/engine_results.h"

namespace qz {

class Catalogue;

/// The retrieval, on the calling thread, for the request's account: the
/// rows go to the catalogue's events, each carrying the photo-list base the
/// storage route named (AlbumFacts::listBase), and into the result. Why the
/// list is no usable album list is the result's error (kIncomplete, plain
/// English): a request failed or had an HTTP status other than 2xx, the
/// answer was of another shape, or the list did not come whole (the table
/// then shows no rows). None when the list came whole (it may hold no
/// album). Today's dialect: CurrentAlbumListWorker.
AlbumListResult AlbumListWorker(Catalogue& catalogue, const AlbumListRequest& request);

/// The text between the first startMarker and the first endMarker after it,
/// with the byte rules of the route answer (double-byte stepping).
std::string TextBetween(const std::string& text, const std::string& startMarker,
                        const std::string& endMarker);

}  // namespace qz
