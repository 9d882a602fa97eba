// PictureEnd: whether a photo body reached the end of its picture.
//
// Fed the body as it arrives, it recognises JPEG, PNG, GIF, WebP and BMP by
// their first bytes and follows each far enough to know where the picture
// ends: the JPEG end marker after the last scan (bytes after it, as cameras
// write them, are allowed), the PNG IEND chunk, the GIF trailer, the sizes
// that WebP and BMP announce. The video containers the service serves, MP4
// and MOV (an ISO "ftyp" box) and FLV, are recognised for their file name
// only; like a body of no known format, they are taken as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qz {

/// Every suffix PictureEnd::suffix gives, ".JPG" first.
std::span<const std::string_view> PhotoFileSuffixes();

class PictureEnd {
 public:
  /// Takes the next bytes of the body.
  void feed(const char* data, std::size_t size);
  /// True when the body is whole as far as its format tells; false with why
  /// not, in plain English.
  bool whole(std::string* err) const;
  /// The file name suffix of the format the body's first bytes show:
  /// ".JPG" for JPEG and for a format not recognised, ".PNG", ".GIF",
  /// ".WEBP", ".BMP", ".MP4", ".MOV" or ".FLV".
  std::string_view suffix() const;

 private:
  enum class Format { kUnknown, kJpeg, kPng, kGif, kWebp, kBmp, kMp4, kMov, kFlv };
  enum class Step {
    kHeader,
    kMarker,
    kMarkerCode,
    kLength,
    kSkip,
    kScan,
    kScanMarker,
    kChunk,
    kDone
  };
  void sniff();
  void feedJpeg(const unsigned char* p, std::size_t n);
  void feedPng(const unsigned char* p, std::size_t n);
  void jpegMarker(unsigned char code);

  std::uint64_t total_ = 0;
  std::string head_;  // the first bytes, until the format is known
  Format format_ = Format::kUnknown;
  bool sniffed_ = false;
  Step step_ = Step::kHeader;
  std::uint64_t skip_ = 0;    // bytes of the current segment or chunk left
  unsigned lengthBytes_ = 0;  // length bytes read so far
  std::uint32_t length_ = 0;
  bool scanAfter_ = false;       // the segment being skipped is a scan header
  unsigned char chunk_[8] = {};  // PNG chunk length and type
  std::uint64_t announced_ = 0;  // WebP and BMP: the size their header gives
  unsigned char last_ = 0;
  bool broken_ = false;         // a JPEG whose markers cannot be followed
  bool endAfterBreak_ = false;  // FF D9 seen after the markers were lost
};

}  // namespace qz
