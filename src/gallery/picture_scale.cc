// Area averaging in fixed point, the EXIF orientation tag, the eight turns.
#include "gallery/picture_scale.h"

#include <algorithm>

namespace qz {

// Each side is multiplied by box and divided by the longer side: 4000 x 3000 in a box of 360 gives
// 360 x 270. The product is formed in long long because it can pass the range of int, and the
// floor of 1 keeps a thin strip alive, as 4000 x 5 would get a height of 0.
void FitInBox(int width, int height, int box, int* outWidth, int* outHeight) {
  *outWidth = width;
  *outHeight = height;
  const int longest = std::max(width, height);
  // The outputs already hold the given size, so a picture that fits keeps it, and the division
  // below never sees a zero.
  if (longest <= box || longest <= 0) return;
  *outWidth = std::max(1, static_cast<int>(static_cast<long long>(width) * box / longest));
  *outHeight = std::max(1, static_cast<int>(static_cast<long long>(height) * box / longest));
}

RgbPixels ScaleDown(const RgbPixels& in, int width, int height) {
  RgbPixels out{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
  if (in.width <= 0 || in.height <= 0) return out;
  for (int y = 0; y < height; ++y) {
    // Rows y0 up to but not including y1 feed row y. When shrinking, neighbouring ranges meet
    // without gap or overlap: 10 rows to 4 gives 0-1, 2-4, 5-6 and 7-9. Taking at least one row
    // keeps n above zero when height exceeds the source's.
    const int y0 = static_cast<int>(static_cast<long long>(y) * in.height / height);
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * in.height / height));
    for (int x = 0; x < width; ++x) {
      const int x0 = static_cast<int>(static_cast<long long>(x) * in.width / width);
      const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * in.width / width));
      unsigned sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const std::uint8_t* p = &in.bytes[(std::size_t(sy) * in.width + x0) * 3];
        for (int sx = x0; sx < x1; ++sx, p += 3) {
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
        }
      }
      const unsigned n = unsigned(y1 - y0) * unsigned(x1 - x0);
      std::uint8_t* q = &out.bytes[(std::size_t(y) * width + x) * 3];
      // Adding n / 2 rounds to the nearest value: a sum of 5 over 2 pixels gives 3, not 2.
      for (int c = 0; c < 3; ++c) q[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return out;
}

int ExifOrientation(std::string_view app1) {
  // 14 bytes are the 6 of the prefix and the 8 of the TIFF header. The literal is given its length
  // because it contains NULs.
  if (app1.size() < 14 || app1.substr(0, 6) != std::string_view("Exif\0\0", 6)) return 1;
  const std::string_view tiff = app1.substr(6);
  const bool little = tiff.substr(0, 2) == "II";
  if (!little && tiff.substr(0, 2) != "MM") return 1;
  auto u16 = [&](std::size_t at) -> unsigned {
    const auto a = static_cast<unsigned char>(tiff[at]), b = static_cast<unsigned char>(tiff[at + 1]);
    return little ? a | (b << 8) : (a << 8) | b;
  };
  auto u32 = [&](std::size_t at) -> std::size_t {
    return little ? u16(at) | (std::size_t(u16(at + 2)) << 16)
                  : (std::size_t(u16(at)) << 16) | u16(at + 2);
  };
  if (tiff.size() < 8) return 1;
  const std::size_t ifd = u32(4);
  if (ifd + 2 > tiff.size()) return 1;
  const unsigned entries = u16(ifd);
  for (unsigned i = 0; i < entries; ++i) {
    const std::size_t at = ifd + 2 + std::size_t(i) * 12;
    // The entry count comes from the file, so each 12-byte entry must lie whole inside the segment
    // before it is read. With the directory at 8, the second entry starts at 22.
    if (at + 12 > tiff.size()) return 1;
    if (u16(at) == 0x0112) {  // Orientation, a SHORT
      // A SHORT fills the first two bytes of the 4-byte value field in either byte order.
      const unsigned value = u16(at + 8);
      return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
  }
  return 1;
}

// Each source pixel is sent to its new place. With 3 x 2 pixels and orientation 6, out is 2 x 3
// and the top left pixel lands at ox 1, oy 0, the top right corner.
RgbPixels Upright(const RgbPixels& in, int orientation) {
  if (orientation < 2 || orientation > 8) return in;
  const bool swap = orientation >= 5;  // 5..8 turn by a quarter
  RgbPixels out{swap ? in.height : in.width, swap ? in.width : in.height, {}};
  out.bytes.resize(in.bytes.size());
  const int w = in.width, h = in.height;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int ox = x, oy = y;
      switch (orientation) {
        case 2: ox = w - 1 - x; break;                   // mirrored
        case 3: ox = w - 1 - x; oy = h - 1 - y; break;   // half turn
        case 4: oy = h - 1 - y; break;                   // mirrored upside down
        case 5: ox = y; oy = x; break;                   // mirrored, quarter left
        case 6: ox = h - 1 - y; oy = x; break;           // quarter right
        case 7: ox = h - 1 - y; oy = w - 1 - x; break;   // mirrored, quarter right
        case 8: ox = y; oy = w - 1 - x; break;           // quarter left
      }
      const std::uint8_t* p = &in.bytes[(std::size_t(y) * w + x) * 3];
      // The row length is out.width, not w, because a quarter turn exchanges the sides.
      std::uint8_t* q = &out.bytes[(std::size_t(oy) * out.width + ox) * 3];
      q[0] = p[0];
      q[1] = p[1];
      q[2] = p[2];
    }
  }
  return out;
}

}  // namespace qz
