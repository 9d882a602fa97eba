// Draws a landscape pixel by pixel: each pixel is sky, sun or hill, with a
// little grain so that the JPEGs look like photos rather than flat fills.
#include "sim/scene_drawing.h"

#include <algorithm>
#include <cmath>

#include "sim/seeded_random.h"

namespace qz::sim {
namespace {

struct Colour {
  int r, g, b;
};

Colour RandomColour(SeededRandom& random) {
  return {int(random.below(256)), int(random.below(256)), int(random.below(256))};
}

Colour Blend(Colour a, Colour b, double t) {
  return {int(a.r + (b.r - a.r) * t), int(a.g + (b.g - a.g) * t), int(a.b + (b.b - a.b) * t)};
}

unsigned char Clamp(int v) { return static_cast<unsigned char>(std::clamp(v, 0, 255)); }

}  // namespace

RgbImage DrawScene(int width, int height, uint64_t seed) {
  SeededRandom random(seed);
  const Colour skyTop = RandomColour(random), skyBottom = RandomColour(random);
  const Colour sun = {255, 200 + int(random.below(56)), int(random.below(120))};
  const Colour hill = RandomColour(random), valley = RandomColour(random);
  const double sunX = width * (0.2 + random.below(60) / 100.0);
  const double sunY = height * (0.15 + random.below(25) / 100.0);
  const double sunR = height * (0.08 + random.below(10) / 100.0);
  const double phase = random.below(628) / 100.0, freq = (2 + random.below(4)) * 3.14159 / width;

  RgbImage image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double ridge = height * 0.62 + height * 0.12 * std::sin(x * freq + phase);
      Colour c = Blend(skyTop, skyBottom, double(y) / height);
      if (y > ridge) {
        c = Blend(hill, valley, (y - ridge) / (height - ridge + 1));
      } else if (std::hypot(x - sunX, y - sunY) < sunR) {
        c = sun;
      }
      const int grain = int(random.below(13)) - 6;
      unsigned char* p = image.at(x, y);
      p[0] = Clamp(c.r + grain);
      p[1] = Clamp(c.g + grain);
      p[2] = Clamp(c.b + grain);
    }
  }
  return image;
}

}  // namespace qz::sim
