// RGB pixels scaled down and turned upright, for the small pictures; the
// same on every system.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qz {

/// An RGB picture, 3 bytes per pixel, rows top to bottom.
struct RgbPixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bytes;
};

/// The size of a picture of width x height scaled down to fit box x box,
/// keeping its proportions (at least 1 x 1); as it is when it fits.
void FitInBox(int width, int height, int box, int* outWidth, int* outHeight);

/// The picture scaled down to width x height by averaging the pixels each
/// new one covers.
RgbPixels ScaleDown(const RgbPixels& picture, int width, int height);

/// The EXIF orientation (1..8) named in the bytes of a JPEG's APP1 segment
/// ("Exif\0\0" then a TIFF header); 1 when it names none.
int ExifOrientation(std::string_view app1);

/// The picture turned as an EXIF orientation says to show it upright.
RgbPixels Upright(const RgbPixels& picture, int orientation);

}  // namespace qz
