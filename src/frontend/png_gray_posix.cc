// DecodePngGray over libpng's simplified reader.
#include "frontend/png_gray.h"

#include <png.h>

namespace qz {

bool DecodePngGray(const std::string& png, GrayImage* gray) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return false;
  image.format = PNG_FORMAT_GRAY;
  if (image.width == 0 || image.height == 0 || image.width > 4096 || image.height > 4096) {
    png_image_free(&image);
    return false;
  }
  gray->width = static_cast<int>(image.width);
  gray->height = static_cast<int>(image.height);
  gray->pixels.assign(PNG_IMAGE_SIZE(image), 0xff);
  // Transparent pixels are composed onto white.
  png_color white{255, 255, 255};
  if (!png_image_finish_read(&image, &white, gray->pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace qz
