#pragma once
// How a text is fitted into its rectangle, in window pixels:
// 1. at its font size on one line for each of its own lines (a newline
//    breaks one), if that fits the rectangle's width and height;
// 2. else broken between words wherever a line would grow wider than the
//    rectangle;
// 3. else the same at each smaller whole size down to its smallest size;
// 4. else at its smallest size, broken between words, and marked as not
//    fitting: the part outside the rectangle is cut off when it is drawn.
// A word wider than the rectangle stays whole on its own line. Lines stack
// at the font's line height, as SDL2_ttf draws them.

#include <string>

namespace window {

class Fonts;

struct FittedText {
  std::string lines;  // the text with the line breaks it is drawn with
  int pixelSize = 0;
  int width = 0;      // pixels of the widest line
  int height = 0;     // pixels of all lines
  bool fits = true;   // false: it is cut off at the rectangle's edges
};

// `fontSize` and `smallestSize` in interface units, the box in window
// pixels, `scale` window pixels per interface unit.
FittedText FitText(Fonts& fonts, const std::string& text, int fontSize, int smallestSize, int boxWidth,
                   int boxHeight, float scale);

}  // namespace window
