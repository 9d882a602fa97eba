// PNG pixels to QR modules over libpng's simplified reader; half blocks.
#include "login/qr_modules.h"

#include <png.h>

#include <cmath>

namespace qz {
namespace {

constexpr int kQuiet = 2;

struct Gray {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  bool dark(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] < 128; }
};

bool Decode(const std::string& png, Gray* gray) {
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

}  // namespace

bool QrModulesFromPng(const std::string& png, QrModules* modules) {
  Gray gray;
  if (!Decode(png, &gray)) return false;
  int minX = gray.width, minY = gray.height, maxX = -1, maxY = -1;
  for (int y = 0; y < gray.height; ++y) {
    for (int x = 0; x < gray.width; ++x) {
      if (!gray.dark(x, y)) continue;
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  }
  if (maxX < 0) return false;
  int finder = 0;
  while (minX + finder <= maxX && gray.dark(minX + finder, minY)) ++finder;
  const double module = finder / 7.0;
  if (module < 1.0) return false;
  const int size = static_cast<int>(std::lround((maxX - minX + 1) / module));
  if (size < 21 || size > 177) return false;
  modules->size = size;
  modules->dark.assign(static_cast<size_t>(size) * size, false);
  for (int my = 0; my < size; ++my) {
    for (int mx = 0; mx < size; ++mx) {
      const int x = std::min(gray.width - 1, static_cast<int>(minX + (mx + 0.5) * module));
      const int y = std::min(gray.height - 1, static_cast<int>(minY + (my + 0.5) * module));
      modules->dark[static_cast<size_t>(my) * size + mx] = gray.dark(x, y);
    }
  }
  return true;
}

std::string QrHalfBlocks(const QrModules& modules, bool colours) {
  const int side = modules.size + 2 * kQuiet;
  auto light = [&](int x, int y) {
    x -= kQuiet, y -= kQuiet;
    const bool inside = x >= 0 && y >= 0 && x < modules.size && y < modules.size;
    return !inside || !modules.at(x, y);
  };
  std::string text;
  for (int y = 0; y < side; y += 2) {
    if (colours) text += "\033[97;40m";
    for (int x = 0; x < side; ++x) {
      const bool top = light(x, y);
      const bool bottom = y + 1 < side ? light(x, y + 1) : false;
      text += top && bottom ? "\u2588" : top ? "\u2580" : bottom ? "\u2584" : " ";
    }
    if (colours) text += "\033[0m";
    text += "\n";
  }
  return text;
}

}  // namespace qz
