// Parsing of an album's photo list into titles and addresses.
#pragma once

#include <string>
#include <vector>

namespace qz {

/// One photo of the list: its address and the title of the same element.
struct PhotoEntry {
  std::string title;
  std::string address;
  bool titled = true;  // false: the element holds no title the pattern reads
  std::string key{};   // the photo's key where the list names one (lloc)
};

struct PhotoList {
  std::vector<std::string> titles;     // the title pattern's captures, in match order
  std::vector<std::string> addresses;  // the address pattern's captures; may differ in length
  /// The photos: one per address, each with the title of its own element,
  /// then titles that have no address at all.
  std::vector<PhotoEntry> photos;
};

/// Applies the address and title patterns to a photo-list answer.
PhotoList ParsePhotoList(const std::string& answer);

}  // namespace qz
