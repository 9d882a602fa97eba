// Parsing of an album's photo list into titles and addresses, whole or as
// the answer arrives.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "download/list_time.h"
#include "facilities/stream_pattern.h"

namespace qz {

/// What a photo list says of a photo beyond its picture, kept for the
/// album's record (the file's time, the metadata file).
struct PhotoFacts {
  std::string description{};  ///< UTF-8
  int64_t taken = kNoTime;     ///< when it was taken (Unix seconds)
  int64_t uploaded = kNoTime;  ///< when it was uploaded, else last changed
  int width = -1;              ///< pixels; -1 when not listed
  int height = -1;
  bool video = false;
};

/// One photo of the list: its address and the title of the same element.
struct PhotoEntry {
  std::string title;
  std::string address;
  bool titled = true;    // false: the element holds no title the pattern reads
  std::string key{};     // the photo's key where the list names one (lloc)
  bool reduced = false;  // the address is a smaller form: the largest one is not known
  PhotoFacts facts{};
};

struct PhotoList {
  size_t titleCount = 0;    // titles read, each from its own photo's element
  size_t addressCount = 0;  // matches of the address pattern: one photo each
  /// The photos, each address with the title of the element that holds it,
  /// in list order; then, where they come, titles of elements that hold no
  /// address, with an empty address.
  std::vector<PhotoEntry> photos;
};

/// Applies the address and title patterns to a photo-list answer.
PhotoList ParsePhotoList(const std::string& answer);

/// Reads a photo-list answer piece by piece and hands on each photo, in
/// list order, as soon as its element is read. A photo's element is the
/// innermost element around its origin_url; its title is the first match
/// of the title pattern inside that element, wherever origin and origin_url
/// stand in it, and a title the pattern cannot read there leaves the photo
/// untitled. An element holding several addresses (a list without one
/// element per photo) is cut after each of them. An element that holds a
/// title but no address gives photos without an address; an element that
/// holds photo elements of its own lends none of their titles.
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
  /// An element still open, as far as its photos go.
  struct Open {
    std::string name;                // lower case; empty for the answer itself
    size_t fieldsFrom = kNone;       // its first modifytime or origin_url tag
    size_t partFrom = kNone;         // where the text of its pending photo starts
    std::optional<Capture> pending;  // its last address, waiting for its title
    bool hadAddress = false;
    bool holdsPhotoElements = false;  // an element inside it has photo fields
  };
  static constexpr size_t kNone = static_cast<size_t>(-1);

  /// Decodes the first cut bytes of undecoded_ onto text_.
  void decode(size_t cut);
  void match(bool ended);
  void scan(bool ended);
  void attach(Capture address);
  void close(size_t end);
  std::optional<std::string> firstTitle(size_t from, size_t to) const;
  void drop();
  /// Hands on one photo; its element's text is [from, to) (from == to: none).
  void hand(std::string_view title, std::string_view address, bool titled, size_t from = 0,
            size_t to = 0);

  std::function<void(PhotoEntry)> onPhoto_;
  StreamPattern addresses_;
  StreamPattern titles_;   // only for first(): searches inside one element
  std::string undecoded_;  // local bytes after the last safe cut
  std::string text_;       // the answer in UTF-8 from offset base_ on
  size_t base_ = 0;
  std::deque<Capture> addressQueue_;
  std::vector<Open> open_;  // open_[0] is the answer itself
  size_t scanned_ = 0;      // tags before this offset are read
  size_t waitFrom_ = 0;     // where the search for the end of a cut construct goes on
  size_t addressesFound_ = 0;
  size_t titlesFound_ = 0;
};

}  // namespace qz
