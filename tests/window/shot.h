#pragma once
// A window's screenshot read back, top row first, for tests that look at
// its pixels.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/core/math.h"

namespace window_testing {

struct Rgb {
  int r, g, b;
};

// A PNG read back with SDL2_image (IMG_Init must have run).
struct Shot {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;

  static Shot Load(const std::filesystem::path& file) {
    Shot shot;
    SDL_Surface* read = IMG_Load(file.c_str());
    if (!read) return shot;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(read);
    shot.width = surface->w;
    shot.height = surface->h;
    for (int y = 0; y < surface->h; ++y) {
      const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
      shot.rgb.insert(shot.rgb.end(), row, row + surface->w * 3);
    }
    SDL_FreeSurface(surface);
    return shot;
  }
  Rgb At(int x, int y) const {
    const uint8_t* p = &rgb[static_cast<size_t>((y * width + x) * 3)];
    return {p[0], p[1], p[2]};
  }
};

// A pixel of a paint `c`, lit by any share of the light: the colour along
// the paint's own, and close to it.
inline bool LooksLike(Rgb p, platform::Color c) {
  const double paint[3] = {c.r * 255.0, c.g * 255.0, c.b * 255.0};
  const double seen[3] = {static_cast<double>(p.r), static_cast<double>(p.g), static_cast<double>(p.b)};
  double along = 0, length = 0;
  for (int i = 0; i < 3; ++i) {
    along += seen[i] * paint[i];
    length += paint[i] * paint[i];
  }
  const double light = along / length;
  double off = 0;
  for (int i = 0; i < 3; ++i) off = std::max(off, std::fabs(seen[i] - light * paint[i]));
  return light > 0.25 && light < 1.3 && off < 25;
}

}  // namespace window_testing
