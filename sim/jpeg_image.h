// Encoding and decoding of RGB pictures as JPEG, over libjpeg.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qz::sim {

/// An RGB picture, 3 bytes per pixel, rows top to bottom.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;

  RgbImage(int w, int h) : width(w), height(h), pixels(size_t(w) * h * 3) {}
  unsigned char* at(int x, int y) { return &pixels[(size_t(y) * width + x) * 3]; }
};

/// The JPEG file bytes of image at quality 1..100; empty on failure.
std::string EncodeJpeg(const RgbImage& image, int quality);

/// Width and height of a decodable JPEG; false when bytes are no JPEG.
/// Decodes every scan line, so a truncated file fails.
bool DecodeJpegSize(std::string_view bytes, int* width, int* height);

}  // namespace qz::sim
