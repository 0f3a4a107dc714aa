#pragma once
// Where the game's 16:9 picture sits in a window of any size: as large as it
// fits with its aspect kept, centred, the rest left as bars. Window pixels
// count from the top-left corner, y down; interface units from the
// bottom-left corner of the canvas, y up.

#include "platform/core/math.h"

namespace window {

struct PixelRect {
  int x = 0, y = 0;  // top-left corner, in window pixels
  int width = 0, height = 0;
};

class Letterbox {
 public:
  Letterbox() = default;
  Letterbox(int windowWidth, int windowHeight, platform::Vec2 canvasSize);

  // The picture's place in the window.
  const PixelRect& picture() const { return picture_; }
  // The same place as OpenGL counts it: from the bottom-left corner, y up.
  PixelRect openGlRect() const;
  // Window pixels per interface unit.
  float scale() const { return scale_; }
  platform::Vec2 canvasSize() const { return canvas_; }

  // A window point (pixel centres at .5) in interface units, and back.
  platform::Vec2 ToCanvas(platform::Vec2 windowPoint) const;
  platform::Vec2 ToWindow(platform::Vec2 canvasPoint) const;

 private:
  int windowHeight_ = 0;
  platform::Vec2 canvas_{1280, 720};
  float scale_ = 1;
  PixelRect picture_;
};

}  // namespace window
