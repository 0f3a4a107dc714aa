#pragma once
// Texts as OpenGL textures, rendered by SDL2_ttf in DejaVu Sans, white on
// clear, to be tinted by the text's colour when drawn.
// - One texture per text and pixel size, made on first use and kept while it
//   is drawn; one not drawn for kKeepFrames frames is freed, so a readout
//   that changes every frame does not pile up textures.
// - Lines break at a newline only (Fit decides where the others go); lines
//   are centred on each other.
// - Fit fits a text into its box (text_fit.h) and keeps the answer as long
//   as the texture is kept.
// - Without the font file texts are not drawn, and that is said once.
// Needs a current OpenGL context for its whole life.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "window/fonts.h"
#include "window/text_fit.h"

namespace window {

struct TextImage {
  unsigned texture = 0;
  int width = 0;   // pixels
  int height = 0;
};

class TextCache {
 public:
  static constexpr uint64_t kKeepFrames = 120;

  TextCache() = default;
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // nullptr for an empty text or when there is no font.
  const TextImage* Get(const std::string& text, int pixelSize);
  // FitText with the cache's fonts; `scale` window pixels per interface unit.
  const FittedText& Fit(const std::string& text, int fontSize, int smallestSize, int boxWidth, int boxHeight,
                        float scale);
  void EndFrame();

 private:
  using Key = std::tuple<std::string, int>;
  using FitKey = std::tuple<std::string, int, int, int, int, float>;
  struct Entry {
    TextImage image;
    uint64_t lastUsed = 0;
  };
  struct FitEntry {
    FittedText fitted;
    uint64_t lastUsed = 0;
  };
  TextImage Render(const std::string& text, int pixelSize);

  Fonts fonts_;
  uint64_t frame_ = 0;
  std::map<Key, Entry> entries_;
  std::map<FitKey, FitEntry> fits_;
};

}  // namespace window
