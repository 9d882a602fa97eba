// Parsing of an album's photo list into titles and addresses.
#pragma once

#include <string>
#include <vector>

namespace qz {

struct PhotoList {
  std::vector<std::string> titles;     // in match order
  std::vector<std::string> addresses;  // in match order; may differ in length
};

/// Applies the address and title patterns to a photo-list answer.
PhotoList ParsePhotoList(const std::string& answer);

}  // namespace qz
