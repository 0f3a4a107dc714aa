#pragma once
// Texts as OpenGL textures, rendered by SDL2_ttf in DejaVu Sans, white on
// clear, to be tinted by the text's colour when drawn.
// - One texture per text, pixel size and wrap width, made on first use and
//   kept while it is drawn; one not drawn for kKeepFrames frames is freed,
//   so a readout that changes every frame does not pile up textures.
// - Lines break at a newline and, with a wrap width, between words where the
//   line would grow wider; lines are centred on each other.
// - Without the font file texts are not drawn, and that is said once.
// Needs a current OpenGL context for its whole life.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace window {

struct TextImage {
  unsigned texture = 0;
  int width = 0;   // pixels
  int height = 0;
};

class TextCache {
 public:
  static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr uint64_t kKeepFrames = 120;

  TextCache();
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // nullptr for an empty text or when there is no font. `wrapWidth` 0
  // breaks lines at newlines only.
  const TextImage* Get(const std::string& text, int pixelSize, int wrapWidth);
  // Width in pixels of the text on one line.
  int LineWidth(const std::string& text, int pixelSize);
  void EndFrame();

 private:
  using Key = std::tuple<std::string, int, int>;
  struct Entry {
    TextImage image;
    uint64_t lastUsed = 0;
  };
  TTF_Font* Font(int pixelSize);
  TextImage Render(const std::string& text, int pixelSize, int wrapWidth);

  bool started_ = false;
  bool warned_ = false;
  uint64_t frame_ = 0;
  std::map<int, TTF_Font*> fonts_;
  std::map<Key, Entry> entries_;
};

}  // namespace window
