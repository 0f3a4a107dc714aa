#pragma once
// DejaVu Sans at any pixel size, opened with SDL2_ttf on first use and kept.
// - Without the font file nothing is measured or drawn, and that is said once.
// - Needs no window: the text tests measure with it too.

#include <map>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace window {

class Fonts {
 public:
  static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // nullptr when there is no font, or for a size below 1.
  TTF_Font* Get(int pixelSize);
  // Width in pixels of one line of text; 0 without a font.
  int LineWidth(const std::string& line, int pixelSize);
  // Height in pixels of one line, as SDL2_ttf stacks lines.
  int LineHeight(int pixelSize);

 private:
  bool started_ = false;
  bool warned_ = false;
  std::map<int, TTF_Font*> fonts_;
};

}  // namespace window
