/*
 * Fits a canvas into a window at one scale, centres it and converts points both ways, flipping y
 * because window y points down and canvas y up.
 */
#include "window/letterbox.h"

#include <algorithm>
#include <cmath>

namespace window {

Letterbox::Letterbox(int windowWidth, int windowHeight, platform::Vec2 canvasSize)
    : windowHeight_(windowHeight), canvas_(canvasSize) {
  if (canvas_.x <= 0 || canvas_.y <= 0) canvas_ = {1280, 720};
  // The smaller ratio makes both sides fit: 1280x720 in 1920x1200 scales by 1.5 to 1920x1080, with
  // bars of 60. The lower bound keeps ToCanvas from dividing by zero in an empty window.
  scale_ = std::max(std::min(windowWidth / canvas_.x, windowHeight / canvas_.y), 1e-6f);
  picture_.width = static_cast<int>(std::lround(canvas_.x * scale_));
  picture_.height = static_cast<int>(std::lround(canvas_.y * scale_));
  picture_.x = (windowWidth - picture_.width) / 2;
  picture_.y = (windowHeight - picture_.height) / 2;
}

PixelRect Letterbox::openGlRect() const {
  // OpenGL counts from the bottom edge, so y becomes the height of the lower bar.
  return {picture_.x, windowHeight_ - picture_.y - picture_.height, picture_.width, picture_.height};
}

platform::Vec2 Letterbox::ToCanvas(platform::Vec2 windowPoint) const {
  return {(windowPoint.x - static_cast<float>(picture_.x)) / scale_,
          canvas_.y - (windowPoint.y - static_cast<float>(picture_.y)) / scale_};
}

platform::Vec2 Letterbox::ToWindow(platform::Vec2 canvasPoint) const {
  return {static_cast<float>(picture_.x) + canvasPoint.x * scale_,
          static_cast<float>(picture_.y) + (canvas_.y - canvasPoint.y) * scale_};
}

}  // namespace window
