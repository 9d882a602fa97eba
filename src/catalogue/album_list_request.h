// What a front end hands over to list the albums of an account.
#pragma once

#include <string>

namespace qz {

struct AlbumListRequest {
  std::string account;  // the friend number as typed (local code page)
};

}  // namespace qz
