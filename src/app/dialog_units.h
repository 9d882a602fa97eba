// Dialog units to pixels for the main window's template.
//
// The template is laid out in the base units of an 8-point dialog font: one
// horizontal unit is 1.5 px and one vertical unit 1.625 px at 96 dpi. Both,
// and the sizes given in pixels, scale with the screen's logical DPI.
#pragma once

#include <QRect>
#include <QSize>

namespace qz {

/// The scale of one layout: logical DPI of the screen the window is on.
class DialogUnits {
 public:
  /// dpi <= 0 means 96.
  explicit DialogUnits(double dpi);
  /// A rectangle in dialog units as pixels; each edge is converted and
  /// rounded on its own, so neighbouring controls keep their shared edges.
  QRect toPixels(int x, int y, int width, int height) const;
  /// A size in dialog units as pixels.
  QSize sizeToPixels(int width, int height) const;
  /// A length given in pixels at 96 dpi, at this DPI.
  int pixels(int px96) const;

 private:
  int horizontal(int units) const;
  int vertical(int units) const;
  double scale_;
};

}  // namespace qz
