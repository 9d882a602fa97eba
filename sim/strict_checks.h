// What a client must send to today's service, checked request by request:
// the token g_tk of the session's p_skey (skey when there is none), the
// session cookies, the Referer of a page of QZone and the query parameters
// each list needs. The substitute answers regardless and logs each miss.
#pragma once

#include <httplib.h>

#include <string>
#include <vector>

namespace qz::sim {

enum class ListKind { kAlbums, kPhotos, kFloatview };

/// The misses of one list request, each "what: detail"; empty when it is
/// as the service wants it.
std::vector<std::string> ListRequestMisses(const httplib::Request& req, ListKind kind);

/// The miss of a photo or video request's Referer, or empty. The Referer
/// must name the viewer (the uin cookie's number) or the album's owner; any
/// number when the request carries no uin cookie.
std::string PhotoRefererMiss(const httplib::Request& req, const std::string& owner);

/// The number a uin cookie names ("o0012345" -> "12345"), or empty.
std::string UinNumber(const std::string& cookieValue);

}  // namespace qz::sim
