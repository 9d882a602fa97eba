// Dialog units to pixels.
#include "app/dialog_units.h"

#include <cmath>

namespace qz {

DialogUnits::DialogUnits(double dpi) : scale_(dpi > 0 ? dpi / 96.0 : 1.0) {}

int DialogUnits::horizontal(int units) const {
  return static_cast<int>(std::lround(units * 1.5 * scale_));
}

int DialogUnits::vertical(int units) const {
  return static_cast<int>(std::lround(units * 1.625 * scale_));
}

QRect DialogUnits::toPixels(int x, int y, int width, int height) const {
  const int left = horizontal(x), top = vertical(y);
  return QRect(left, top, horizontal(x + width) - left, vertical(y + height) - top);
}

QSize DialogUnits::sizeToPixels(int width, int height) const {
  return QSize(horizontal(width), vertical(height));
}

int DialogUnits::pixels(int px96) const { return static_cast<int>(std::lround(px96 * scale_)); }

}  // namespace qz
