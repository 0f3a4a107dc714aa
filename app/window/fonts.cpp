/*
 * Opens the font file once for each pixel size asked for and keeps the handle. Get does the
 * opening; both measuring methods go through it and give 0 when it has no font.
 */
#include "window/fonts.h"

#include <SDL_ttf.h>

#include <iostream>

namespace window {

Fonts::Fonts() : started_(TTF_Init() == 0) {}

Fonts::~Fonts() {
  // Fonts must be closed before TTF_Quit shuts the library down.
  for (auto& [size, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (started_) TTF_Quit();
}

TTF_Font* Fonts::Get(int pixelSize) {
  if (pixelSize < 1) return nullptr;
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = started_ ? TTF_OpenFont(kFontFile, pixelSize) : nullptr;
  if (font) TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
  else if (!warned_) {
    std::cerr << "kerbside: cannot open the font " << kFontFile << " (" << TTF_GetError()
              << "); texts are not drawn\n";
    warned_ = true;
  }
  // A failure is kept as null too, so that size is not tried again.
  fonts_.emplace(pixelSize, font);
  return font;
}

int Fonts::LineWidth(const std::string& line, int pixelSize) {
  TTF_Font* font = Get(pixelSize);
  int width = 0, height = 0;
  if (!font || line.empty() || TTF_SizeUTF8(font, line.c_str(), &width, &height) != 0) return 0;
  return width;
}

int Fonts::LineHeight(int pixelSize) {
  TTF_Font* font = Get(pixelSize);
  return font ? TTF_FontLineSkip(font) : 0;
}

}  // namespace window
