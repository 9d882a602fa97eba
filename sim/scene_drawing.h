// Colourful pictures for the corpus photos: sky gradient, sun, hills.
#pragma once

#include <cstdint>

#include "sim/jpeg_image.h"

namespace qz::sim {

/// A width x height landscape whose colours and shapes follow seed.
RgbImage DrawScene(int width, int height, uint64_t seed);

}  // namespace qz::sim
