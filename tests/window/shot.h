#pragma once
// A window's screenshot read back, top row first, for tests that look at
// its pixels.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <vector>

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

}  // namespace window_testing
