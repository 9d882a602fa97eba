// QrPng over libqrencode and libpng's simplified writer.
#include "sim/qr_png.h"

#include <png.h>
#include <qrencode.h>

#include <vector>

namespace qz::sim {

std::string QrPng(const std::string& text, int pixelsPerModule) {
  QRcode* code = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M);
  if (code == nullptr) return {};
  const int margin = 4;
  const int modules = code->width + 2 * margin;
  const int side = modules * pixelsPerModule;
  std::vector<unsigned char> pixels(static_cast<size_t>(side) * side, 0xff);
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      if ((code->data[y * code->width + x] & 1) == 0) continue;
      for (int dy = 0; dy < pixelsPerModule; ++dy) {
        const int row = (y + margin) * pixelsPerModule + dy;
        for (int dx = 0; dx < pixelsPerModule; ++dx) {
          pixels[static_cast<size_t>(row) * side + (x + margin) * pixelsPerModule + dx] = 0;
        }
      }
    }
  }
  QRcode_free(code);

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(side);
  image.height = static_cast<png_uint_32>(side);
  image.format = PNG_FORMAT_GRAY;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return {};
  std::string png(size, '\0');
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr)) {
    return {};
  }
  png.resize(size);
  return png;
}

}  // namespace qz::sim
