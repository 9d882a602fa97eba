// The bodies of the service's answers: route, album list, photo list (GBK)
// and login (UTF-8). Pure functions of the corpus and the hosts.
#pragma once

#include <string>

#include "sim/sim_server.h"

namespace qz::sim {

/// The storage-route answer naming the album-list and photo-list hosts.
std::string RouteAnswer(const std::string& uin, const std::string& albumHost,
                        const std::string& photoHost);

/// The album list of account in GBK; friends-only albums only when
/// withFriendsOnly. A null account gives a list without albums.
std::string AlbumListAnswer(const SimAccount* account, bool withFriendsOnly);

/// The photo list of album in GBK, addresses photoBase + "<id>/<n>.jpg".
/// A null album gives a list without photos.
std::string PhotoListAnswer(const SimAlbum* album, const std::string& photoBase);

/// The login answers (UTF-8 callback texts).
std::string LoginOkAnswer(const std::string& host, const std::string& uin);
std::string LoginBadCodeAnswer();
std::string LoginBadPasswordAnswer();

}  // namespace qz::sim
