// PictureEnd: a small walker per format, fed chunk by chunk.
#include "download/picture_end.h"

#include <algorithm>
#include <cstring>

namespace qz {
namespace {

// Enough first bytes to tell every known format apart (a BMP's info header
// size ends at byte 18).
constexpr std::size_t kHeadBytes = 18;

std::uint32_t Little32(const std::string& s, std::size_t at) {
  return std::uint32_t(static_cast<unsigned char>(s[at])) |
         std::uint32_t(static_cast<unsigned char>(s[at + 1])) << 8 |
         std::uint32_t(static_cast<unsigned char>(s[at + 2])) << 16 |
         std::uint32_t(static_cast<unsigned char>(s[at + 3])) << 24;
}

// "BM" alone starts one body in 65 536 of any kind; a BMP also has an info
// header of one of the sizes its versions define right after the file header.
bool IsBmpHead(const std::string& h) {
  if (h.size() < 18 || h.compare(0, 2, "BM") != 0) return false;
  switch (Little32(h, 14)) {
    case 12:
    case 16:
    case 40:
    case 52:
    case 56:
    case 64:
    case 108:
    case 124:
      return true;
    default:
      return false;
  }
}

bool IsStandaloneJpegMarker(unsigned char code) {
  return code == 0x01 || (code >= 0xD0 && code <= 0xD8);
}

}  // namespace

void PictureEnd::feed(const char* data, std::size_t size) {
  if (size == 0) return;
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  total_ += size;
  if (!sniffed_) {
    std::size_t take = std::min(size, kHeadBytes - head_.size());
    head_.append(data, take);
    if (head_.size() < kHeadBytes) return;
    sniff();
    p += take;
    size -= take;
  }
  if (format_ == Format::kJpeg) feedJpeg(p, size);
  if (format_ == Format::kPng) feedPng(p, size);
  if (size > 0) last_ = p[size - 1];
}

// Recognises the format from head_ and walks head_ itself.
void PictureEnd::sniff() {
  sniffed_ = true;
  const std::string& h = head_;
  last_ = 0;
  if (h.size() >= 3 && h.compare(0, 3, "\xFF\xD8\xFF") == 0) {
    format_ = Format::kJpeg;
    step_ = Step::kMarker;
    feedJpeg(reinterpret_cast<const unsigned char*>(h.data()) + 2, h.size() - 2);
  } else if (h.size() >= 8 && h.compare(0, 8, "\x89PNG\r\n\x1A\n", 8) == 0) {
    format_ = Format::kPng;
    step_ = Step::kChunk;
    feedPng(reinterpret_cast<const unsigned char*>(h.data()) + 8, h.size() - 8);
  } else if (h.size() >= 6 && (h.compare(0, 6, "GIF87a") == 0 || h.compare(0, 6, "GIF89a") == 0)) {
    format_ = Format::kGif;
  } else if (h.size() >= 12 && h.compare(0, 4, "RIFF") == 0 && h.compare(8, 4, "WEBP") == 0) {
    format_ = Format::kWebp;
    announced_ = std::uint64_t(Little32(h, 4)) + 8;
  } else if (IsBmpHead(h)) {
    format_ = Format::kBmp;
    announced_ = Little32(h, 2);
 } else if (h.size() >= 12 && h.compare(4, 4, "ftyp") == 0) {
    // QuickTime's own brand is a MOV; every other brand of the ISO family
    // (isom, mp41, mp42, avc1, ...) plays as an MP4.
    format_ = h.compare(8, 4, "qt  ") == 0 ? Format::kMov : Format::kMp4;
  } else if (h.size() >= 4 && h.compare(0, 3, "FLV") == 0 && h[3] == '\x01') {
    format_ = Format::kFlv;
  }
  if (!h.empty()) last_ = static_cast<unsigned char>(h.back());
}

void PictureEnd::jpegMarker(unsigned char code) {
  if (code == 0xD9) {
    step_ = Step::kDone;
  } else if (IsStandaloneJpegMarker(code)) {
    step_ = Step::kMarker;
  } else {
    step_ = Step::kLength;
    lengthBytes_ = 0;
    length_ = 0;
    scanAfter_ = code == 0xDA;
  }
}

void PictureEnd::feedJpeg(const unsigned char* p, std::size_t n) {
  const unsigned char* end = p + n;
  while (p < end && step_ != Step::kDone) {
    if (broken_) {
      // The markers could not be followed: any end marker will do.
      unsigned char before = last_;
      for (; p < end; before = *p++) {
        if (before == 0xFF && *p == 0xD9) endAfterBreak_ = true;
      }
      return;
    }
    switch (step_) {
      case Step::kMarker:
        if (*p++ != 0xFF)
          broken_ = true;
        else
          step_ = Step::kMarkerCode;
        break;
      case Step::kMarkerCode:
        if (*p != 0xFF) jpegMarker(*p);
        ++p;
        break;
      case Step::kLength:
        length_ = length_ << 8 | *p++;
        if (++lengthBytes_ < 2) break;
        if (length_ < 2) {
          broken_ = true;
          break;
        }
        skip_ = length_ - 2;
        step_ = Step::kSkip;
        if (skip_ == 0) step_ = scanAfter_ ? Step::kScan : Step::kMarker;
        break;
      case Step::kSkip: {
        std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(skip_, end - p));
        p += take;
        skip_ -= take;
        if (skip_ == 0) step_ = scanAfter_ ? Step::kScan : Step::kMarker;
        break;
      }
      case Step::kScan: {
        const void* ff = std::memchr(p, 0xFF, end - p);
        if (ff == nullptr) return;
        p = static_cast<const unsigned char*>(ff) + 1;
        step_ = Step::kScanMarker;
        break;
      }
      case Step::kScanMarker: {
        unsigned char code = *p++;
        if (code == 0x00 || (code >= 0xD0 && code <= 0xD7))
          step_ = Step::kScan;
        else if (code != 0xFF)
          jpegMarker(code);
        break;
      }
      default:
        return;
    }
  }
}

void PictureEnd::feedPng(const unsigned char* p, std::size_t n) {
  const unsigned char* end = p + n;
  while (p < end && step_ != Step::kDone) {
    if (step_ == Step::kChunk) {
      chunk_[lengthBytes_++] = *p++;
      if (lengthBytes_ < 8) continue;
      lengthBytes_ = 0;
      std::uint32_t length = std::uint32_t(chunk_[0]) << 24 | std::uint32_t(chunk_[1]) << 16 |
                             std::uint32_t(chunk_[2]) << 8 | chunk_[3];
      scanAfter_ = std::memcmp(chunk_ + 4, "IEND", 4) == 0;
      skip_ = std::uint64_t(length) + 4;  // data and CRC
      step_ = Step::kSkip;
    } else {
      std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(skip_, end - p));
      p += take;
      skip_ -= take;
      if (skip_ == 0) step_ = scanAfter_ ? Step::kDone : Step::kChunk;
    }
  }
}

std::span<const std::string_view> PhotoFileSuffixes() {
  static constexpr std::string_view kSuffixes[] = {".JPG", ".PNG", ".GIF", ".WEBP",
                                                   ".BMP", ".MP4", ".MOV", ".FLV"};
  return kSuffixes;
}

std::string_view PictureEnd::suffix() const {
  if (!sniffed_ && !head_.empty()) {
    PictureEnd judged = *this;
    judged.sniff();
    return judged.suffix();
  }
  switch (format_) {
    case Format::kPng:
      return ".PNG";
    case Format::kGif:
      return ".GIF";
    case Format::kWebp:
      return ".WEBP";
    case Format::kBmp:
      return ".BMP";
    case Format::kMp4:
      return ".MP4";
    case Format::kMov:
      return ".MOV";
    case Format::kFlv:
      return ".FLV";
    case Format::kJpeg:
    case Format::kUnknown:
      break;
  }
  return ".JPG";
}

bool PictureEnd::whole(std::string* err) const {
  if (total_ == 0) {
    *err = "empty body";
    return false;
  }
  if (!sniffed_) {
    // Shorter than the head: judge what there is.
    PictureEnd whole = *this;
    whole.sniff();
    return whole.whole(err);
  }
  const std::string cut = "picture cut before its end";
  switch (format_) {
    case Format::kJpeg:
      if (step_ == Step::kDone || (broken_ && endAfterBreak_)) return true;
      *err = cut + " (no JPEG end marker)";
      return false;
    case Format::kPng:
      if (step_ == Step::kDone) return true;
      *err = cut + " (no PNG IEND chunk)";
      return false;
    case Format::kGif:
      if (last_ == 0x3B) return true;
      *err = cut + " (no GIF trailer)";
      return false;
    case Format::kWebp:
    case Format::kBmp:
      if (total_ >= announced_) return true;
      *err = cut + " (" + std::to_string(total_) + " of " + std::to_string(announced_) + " bytes)";
      return false;
    case Format::kMp4:
    case Format::kMov:
    case Format::kFlv:
    case Format::kUnknown:
      break;
  }
  return true;
}

}  // namespace qz
