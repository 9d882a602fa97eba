// Parsing of an album's photo list into titles and addresses, whole or as
// the answer arrives.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "facilities/stream_pattern.h"

namespace qz {

/// One photo of the list: its address and the title of the same element.
struct PhotoEntry {
  std::string title;
  std::string address;
  bool titled = true;  // false: the element holds no title the pattern reads
  std::string key{};   // the photo's key where the list names one (lloc)
  bool reduced = false;  // the address is a smaller form: the largest one is not known
};

struct PhotoList {
  size_t titleCount = 0;    // matches of the title pattern
  size_t addressCount = 0;  // matches of the address pattern; may differ
  /// The photos: when both counts agree, the k-th title with the k-th
  /// address; otherwise one per address, each with the title of its own
  /// element, then titles that have no address at all.
  std::vector<PhotoEntry> photos;
};

/// Applies the address and title patterns to a photo-list answer.
PhotoList ParsePhotoList(const std::string& answer);

/// Reads a photo-list answer piece by piece and hands on each photo, in
/// list order, as soon as no later text can change it: as long as every
/// element holds its own title, a photo is handed on once its element is
/// read; from the first one that does not, the rest wait for the end of the
/// answer, when the two counts decide how titles pair. The photos handed on
/// are those of ParsePhotoList.
class PhotoListReader {
 public:
  explicit PhotoListReader(std::function<void(PhotoEntry)> onPhoto);
  /// The next piece of the answer (local code page).
  void add(std::string_view piece);
  /// The answer has ended: hands on the photos left.
  void finish();
  size_t titleCount() const { return titlesFound_; }
  size_t addressCount() const { return addressesFound_; }

 private:
  struct Capture {
    size_t start = 0;
    size_t end = 0;
    std::string text;  // group 1, UTF-8
  };
  /// A photo whose title depends on how the whole list pairs.
  struct Waiting {
    std::string address;
    std::optional<std::string> inOrder;  // the title of the same rank
    std::optional<std::string> inElement;
  };

  /// Decodes the first cut bytes of undecoded_ onto text_.
  void decode(size_t cut);
  void match(bool ended);
  void collect(StreamPattern& pattern, bool ended, std::deque<Capture>* into, size_t* found);
  void pairReady(bool titlesEnded);
  std::optional<std::string> firstTitle(size_t from, size_t to) const;
  void drop();
  void hand(std::string_view title, std::string_view address, bool titled);

  std::function<void(PhotoEntry)> onPhoto_;
  StreamPattern addresses_;
  StreamPattern titles_;
  std::string undecoded_;  // local bytes after the last safe cut
  std::string text_;       // the answer in UTF-8 from offset base_ on
  size_t base_ = 0;
  std::deque<Capture> addressQueue_;
  std::deque<Capture> titleQueue_;
  size_t addressesFound_ = 0;
  size_t titlesFound_ = 0;
  size_t elementStart_ = 0;       // where the element of the next photo starts
  std::vector<Waiting> waiting_;  // from the first photo that is not self-contained
};

}  // namespace qz
