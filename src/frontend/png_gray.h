// A PNG picture as 8-bit gray pixels, transparent parts composed onto
// white. One implementation per system: libpng on Linux, the Windows Imaging
// Component on Windows.
#pragma once

#include <string>
#include <vector>

namespace qz {

struct GrayImage {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;  // row by row, 0 black, 255 white
  bool dark(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] < 128; }
};

/// Decodes png into *gray; false when it is no PNG, is damaged, or is wider
/// or higher than 4096 pixels.
bool DecodePngGray(const std::string& png, GrayImage* gray);

}  // namespace qz
