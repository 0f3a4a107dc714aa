#include "window/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include "window/gl.h"

#include <algorithm>
#include <iostream>

#include "window/pictures.h"

namespace window {

TextCache::TextCache() : started_(TTF_Init() == 0) {}

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.image.texture);
  for (auto& [size, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (started_) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize) {
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = started_ ? TTF_OpenFont(kFontFile, pixelSize) : nullptr;
  if (font) TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
  else if (!warned_) {
    std::cerr << "kerbside: cannot open the font " << kFontFile << " (" << TTF_GetError()
              << "); texts are not drawn\n";
    warned_ = true;
  }
  fonts_.emplace(pixelSize, font);
  return font;
}

const TextImage* TextCache::Get(const std::string& text, int pixelSize, int wrapWidth) {
  if (text.empty() || pixelSize <= 0) return nullptr;
  const Key key{text, pixelSize, wrapWidth};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    const TextImage image = Render(text, pixelSize, wrapWidth);
    if (!image.texture) return nullptr;
    it = entries_.emplace(key, Entry{image, 0}).first;
  }
  it->second.lastUsed = frame_;
  return &it->second.image;
}

int TextCache::LineWidth(const std::string& text, int pixelSize) {
  TTF_Font* font = Font(pixelSize);
  int width = 0, height = 0;
  if (!font || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return 0;
  return width;
}

TextImage TextCache::Render(const std::string& text, int pixelSize, int wrapWidth) {
  TTF_Font* font = Font(pixelSize);
  if (!font) return {};
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth));
  if (!rendered) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return {};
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
    if (frame_ - entry.lastUsed <= kKeepFrames) return false;
    glDeleteTextures(1, &entry.image.texture);
    return true;
  });
}

}  // namespace window
