/*
 * Tries font sizes from the largest down, and at each one measures the text first with its own
 * line breaks, then broken between words. FitText turns a size into pixels, Split and BreakLines
 * make the lines, Measure joins and sizes them, and Within compares the result with the box. The
 * first try that fits is returned.
 */
#include "window/text_fit.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "window/fonts.h"

namespace window {
namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  // getline gives no empty part after a final separator, so "a\n" would count as one line; this
  // adds the blank second one.
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// Greedy: each word goes on the current line while the line stays within
// `width`; a text's own newlines always break.
std::vector<std::string> BreakLines(Fonts& fonts, const std::string& text, int pixelSize, int width) {
  std::vector<std::string> lines;
  for (const std::string& paragraph : Split(text, '\n')) {
    std::string line;
    for (const std::string& word : Split(paragraph, ' ')) {
      if (line.empty()) {
        line = word;
        continue;
      }
      const std::string longer = line + " " + word;
      if (fonts.LineWidth(longer, pixelSize) <= width) {
        line = longer;
      } else {
        lines.push_back(line);
        line = word;
      }
    }
    // Also reached for an empty paragraph, which is how a blank line in the text survives.
    lines.push_back(line);
  }
  return lines;
}

FittedText Measure(Fonts& fonts, const std::vector<std::string>& lines, int pixelSize) {
  FittedText fitted;
  fitted.pixelSize = pixelSize;
  for (size_t i = 0; i < lines.size(); ++i) {
    fitted.lines += (i ? "\n" : "") + lines[i];
    fitted.width = std::max(fitted.width, fonts.LineWidth(lines[i], pixelSize));
  }
  fitted.height = static_cast<int>(lines.size()) * fonts.LineHeight(pixelSize);
  return fitted;
}

bool Within(const FittedText& fitted, int boxWidth, int boxHeight) {
  return fitted.width <= boxWidth && fitted.height <= boxHeight;
}

}  // namespace

FittedText FitText(Fonts& fonts, const std::string& text, int fontSize, int smallestSize, int boxWidth,
                   int boxHeight, float scale) {
  // Rounds to the nearest pixel: 13 units at scale 1.5 are 19.5, so 20. A tiny scale still gives
  // 1.
  const auto pixels = [scale](int units) { return std::max(1, static_cast<int>(std::lround(units * scale))); };
  // Makes the loop run at least once, so `fitted` holds a real measurement after it.
  smallestSize = std::min(smallestSize, fontSize);
  FittedText fitted;
  for (int size = fontSize; size >= smallestSize; --size) {
    const int pixelSize = pixels(size);
    fitted = Measure(fonts, Split(text, '\n'), pixelSize);
    if (Within(fitted, boxWidth, boxHeight)) return fitted;
    fitted = Measure(fonts, BreakLines(fonts, text, pixelSize, boxWidth), pixelSize);
    if (Within(fitted, boxWidth, boxHeight)) return fitted;
  }
  fitted.fits = false;
  return fitted;
}

}  // namespace window
