// PNG pixels (png_gray.h) to QR modules; half blocks.
#include "frontend/qr_modules.h"

#include <algorithm>
#include <cmath>

#include "frontend/png_gray.h"

namespace qz {
namespace {

constexpr int kQuiet = 2;

}  // namespace

bool QrModulesFromPng(const std::string& png, QrModules* modules) {
  GrayImage gray;
  if (!DecodePngGray(png, &gray)) return false;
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
