/*
 * Keeps rendered text textures and fitted line breaks in two maps, each entry stamped with the
 * frame it was last asked for. Get and Fit fill in a missing entry and refresh its stamp; EndFrame
 * advances the frame count and drops what has gone stale. What they hand out points into the maps,
 * so it holds only until an EndFrame drops the entry.
 */
#include "window/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include "window/gl.h"

#include <algorithm>

#include "window/pictures.h"

namespace window {

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.image.texture);
}

const TextImage* TextCache::Get(const std::string& text, int pixelSize) {
  if (text.empty() || pixelSize <= 0) return nullptr;
  const Key key{text, pixelSize};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    const TextImage image = Render(text, pixelSize);
    // A failed render is not stored, so the next call for the same text tries again.
    if (!image.texture) return nullptr;
    it = entries_.emplace(key, Entry{image, 0}).first;
  }
  it->second.lastUsed = frame_;
  return &it->second.image;
}

const FittedText& TextCache::Fit(const std::string& text, int fontSize, int smallestSize, int boxWidth,
                                 int boxHeight, float scale) {
  const FitKey key{text, fontSize, smallestSize, boxWidth, boxHeight, scale};
  auto it = fits_.find(key);
  if (it == fits_.end())
    it = fits_.emplace(key, FitEntry{FitText(fonts_, text, fontSize, smallestSize, boxWidth, boxHeight, scale), 0})
             .first;
  it->second.lastUsed = frame_;
  return it->second.fitted;
}

TextImage TextCache::Render(const std::string& text, int pixelSize) {
  TTF_Font* font = fonts_.Get(pixelSize);
  if (!font) return {};
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
  if (!rendered) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return {};
  // The parameters set below act on the bound texture, so this relies on UploadRgba leaving the
  // new one bound.
  TextImage image{UploadRgba(rgba->pixels, rgba->w, rgba->h, rgba->pitch), rgba->w, rgba->h};
  // Drawn pixel for pixel: nearest keeps the glyphs as SDL2_ttf made them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  SDL_FreeSurface(rgba);
  return image;
}

void TextCache::EndFrame() {
  ++frame_;
  std::erase_if(entries_, [&](const auto& item) {
    const Entry& entry = item.second;
    // With a limit of 120, an entry last used in frame 10 stays through frame 130 and goes at 131.
    // Erasing the entry does not free its texture, hence the delete below.
    if (frame_ - entry.lastUsed <= kKeepFrames) return false;
    glDeleteTextures(1, &entry.image.texture);
    return true;
  });
  std::erase_if(fits_, [&](const auto& item) { return frame_ - item.second.lastUsed > kKeepFrames; });
}

}  // namespace window
