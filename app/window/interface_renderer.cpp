/*
 * Turns interface elements or panels into one list of coloured, textured triangles and draws it
 * over what is already in the frame. Draw and DrawPanels both empty the shared vertex and run
 * lists, fill them through the Add methods and finish with Submit, so each call stands alone.
 * Positions are worked out on the CPU in interface units, and the vertex shader only maps the
 * canvas to clip space. There is no depth test: the order of adding is the order of covering,
 * which is why runs must never be sorted by texture.
 */
#include "window/interface_renderer.h"

#include "window/gl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

#include "platform/engine/engine.h"
#include "platform/ui/shape_image.h"
#include "platform/ui/ui.h"
#include "window/pictures.h"
#include "window/text_cache.h"

namespace window {
namespace {

using platform::Vec2;

// Maps the canvas to clip space: on a 1280x720 canvas (0, 0) becomes (-1, -1) and (640, 360)
// becomes (0, 0). The locations 0, 1 and 2 must match the attributes set up in the constructor.
const char* kVertexShader = R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uCanvasSize;
out vec2 vUv;
out vec4 vColour;
void main() {
  gl_Position = vec4(aPosition / uCanvasSize * 2.0 - 1.0, 0.0, 1.0);
  vUv = aUv;
  vColour = aColour;
}
)";

const char* kFragmentShader = R"(in vec2 vUv;
in vec4 vColour;
uniform sampler2D uPicture;
out vec4 fragColour;
void main() { fragColour = vColour * texture(uPicture, vUv); }
)";

// A widget held down by a pointer is drawn this much darker.
constexpr float kPressedShade = 0.78f;

// The outer quarter of a sliced picture on each side is its corner.
constexpr float kSliceCorner = 0.25f;

}  // namespace

InterfaceRenderer::InterfaceRenderer(Pictures& pictures, TextCache& texts)
    : pictures_(pictures), texts_(texts), program_(kVertexShader, kFragmentShader) {
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &buffer_);
  // glVertexAttribPointer records the buffer bound at that moment, so the buffer is bound before
  // the attributes are described.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, colour)));
  glBindVertexArray(0);
}

InterfaceRenderer::~InterfaceRenderer() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vertexArray_);
}

void InterfaceRenderer::AddQuad(const Placed& placed, const Box& local, const Box& uv, platform::Color colour,
                                unsigned texture) {
  // Clipping and slicing can yield empty or reversed boxes; they are dropped here so callers need
  // not check.
  if (local.x1 <= local.x0 || local.y1 <= local.y0) return;
  // Only the latest run may grow. Quads with textures A, B, A make three runs, because joining the
  // two A's would draw the last quad beneath B.
  if (runs_.empty() || runs_.back().texture != texture) runs_.push_back({texture, vertices_.size(), 0});
  auto corner = [&](float x, float y, float u, float v) {
    const Vec2 p = placed.centre + placed.axisX * x + placed.axisY * y;
    vertices_.push_back({p.x, p.y, u, v, {colour.r, colour.g, colour.b, colour.a}});
  };
  // uv.y0 is the picture's row at the quad's lower edge.
  corner(local.x0, local.y0, uv.x0, uv.y0);
  corner(local.x1, local.y0, uv.x1, uv.y0);
  corner(local.x1, local.y1, uv.x1, uv.y1);
  corner(local.x0, local.y0, uv.x0, uv.y0);
  // The second triangle shares the diagonal from lower left to upper right with the first, which
  // together makes the six vertices counted below.
  corner(local.x1, local.y1, uv.x1, uv.y1);
  corner(local.x0, local.y1, uv.x0, uv.y1);
  runs_.back().count += 6;
}

void InterfaceRenderer::AddSliced(const Placed& placed, Vec2 half, float border, platform::Color colour,
                                  unsigned texture) {
  // The border is capped so opposite corners cannot overlap. With a border of 40 and half sizes of
  // 50 by 12, b is 12, the middle row has no height and AddQuad drops it.
  const float b = std::min({border, half.x, half.y});
  const float xs[4] = {-half.x, -half.x + b, half.x - b, half.x};
  const float ys[4] = {-half.y, -half.y + b, half.y - b, half.y};
  // Pictures have their top row first: v 1 is the quad's lower edge.
  const float us[4] = {0, kSliceCorner, 1 - kSliceCorner, 1};
  const float vs[4] = {1, 1 - kSliceCorner, kSliceCorner, 0};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      AddQuad(placed, {xs[column], ys[row], xs[column + 1], ys[row + 1]},
              {us[column], vs[row], us[column + 1], vs[row + 1]}, colour, texture);
}

void InterfaceRenderer::AddImage(const platform::DrawnElement& element, const Placed& placed) {
  const auto* image = element.object->GetComponent<platform::Image>();
  if (!image || !image->enabled()) return;
  platform::Color colour = image->drawnColor();
  if (colour.a <= 0) return;
  if (element.held) colour = {colour.r * kPressedShade, colour.g * kPressedShade, colour.b * kPressedShade, colour.a};
  const unsigned sprite = image->sprite ? pictures_.Sprite(image->sprite->name) : 0;
  // Without a sprite the quad uses the white picture, and so shows in its plain colour.
  const unsigned texture = sprite ? sprite : pictures_.White();
  const float fill = platform::mathf::Clamp01(image->fillAmount);
  if (fill <= 0) return;
  const Vec2 half = element.rect.size * 0.5f;
  // Slicing is kept for full images; a partly filled one is drawn as a single quad even if it has
  // a border.
  if (sprite && image->border > 0 && fill >= 1) {
    AddSliced(placed, half, image->border, colour, texture);
    return;
  }
  // Quad and picture are cut by the same share, so the sprite is not squeezed: 200 units wide at
  // fill 0.25 runs from -100 to -50 and shows u from 0 to 0.25.
  AddQuad(placed, {-half.x, -half.y, -half.x + element.rect.size.x * fill, half.y}, {0, 1, fill, 0}, colour, texture);
}

void InterfaceRenderer::AddShapes(const platform::DrawnElement& element, const Placed& placed) {
  const auto* shapes = element.object->GetComponent<platform::ShapeImage>();
  if (!shapes || !shapes->enabled()) return;
  const unsigned white = pictures_.White();
  // The run is opened before it is known whether a shape will be drawn. If none is, its count
  // stays 0 and it draws nothing.
  if (runs_.empty() || runs_.back().texture != white) runs_.push_back({white, vertices_.size(), 0});
  shapes->ForEachDrawn(element.rect.size * 0.5f, [&](std::span<const Vec2> corners, platform::Color colour) {
    if (colour.a <= 0) return;
    auto corner = [&](Vec2 local) {
      const Vec2 p = placed.centre + placed.axisX * local.x + placed.axisY * local.y;
      vertices_.push_back({p.x, p.y, 0.5f, 0.5f, {colour.r, colour.g, colour.b, colour.a}});
    };
    // A fan from the first corner: the polygon is convex.
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
      // Five corners give three triangles. Fewer than three give none, and writing the test as i +
      // 1 < size keeps an empty span from wrapping below zero.
      corner(corners[0]);
      corner(corners[i]);
      corner(corners[i + 1]);
      runs_.back().count += 3;
    }
  });
}

void InterfaceRenderer::AddText(const platform::DrawnElement& element, const Placed& placed,
                                const Letterbox& letterbox) {
  const auto* text = element.object->GetComponent<platform::Text>();
  if (!text || !text->enabled()) return;
  AddText(text->text, text->fontSize, text->smallestFontSize(), text->drawnColor(), element.rect, placed, letterbox);
}

void InterfaceRenderer::AddText(const std::string& text, int fontSize, int smallestSize, platform::Color colour,
                                const platform::ScreenRect& rect, Placed placed, const Letterbox& letterbox) {
  if (text.empty() || colour.a <= 0) return;
  const float scale = letterbox.scale();
  // Rounded down, so the box offered for fitting is never larger than the rectangle: 100.5 units
  // at scale 1.5 are 150.75 pixels, passed as 150.
  const int boxWidth = static_cast<int>(std::floor(rect.size.x * scale));
  const int boxHeight = static_cast<int>(std::floor(rect.size.y * scale));
  const FittedText& fitted = texts_.Fit(text, fontSize, smallestSize, boxWidth, boxHeight, scale);
  const TextImage* image = texts_.Get(fitted.lines, fitted.pixelSize);
  if (!image) return;
  // The image is measured in window pixels; dividing by the scale makes it cover that same number
  // of pixels once the canvas is scaled up.
  const float width = static_cast<float>(image->width) / scale, height = static_cast<float>(image->height) / scale;
  Vec2 shift{0, 0};  // of the text's centre from the rectangle's, in its own axes
  if (placed.upright()) {
    // The top-left corner on a whole window pixel, so nothing is resampled.
    const Vec2 topLeft = letterbox.ToWindow({placed.centre.x - width / 2, placed.centre.y + height / 2});
    // Going back from the snapped corner to the centre adds half the width and takes off half the
    // height, since canvas y points up. A left edge at pixel 100.4 moves to 100, which at scale 2
    // is a shift of -0.2 units.
    const Vec2 snapped = letterbox.ToCanvas({std::round(topLeft.x), std::round(topLeft.y)}) + Vec2{width / 2, -height / 2};
    shift = snapped - placed.centre;
    placed.centre = snapped;
  }
  // What lies outside the rectangle is cut off.
  const Vec2 half = rect.size * 0.5f;
  // The box is measured from the text's centre, so the rectangle's edges move by the opposite of
  // the shift. An unshifted text 120 wide in a rectangle 100 wide keeps -50 to 50, which is u from
  // 10/120 to 110/120.
  const Box shown{std::max(-width / 2, -half.x - shift.x), std::max(-height / 2, -half.y - shift.y),
                  std::min(width / 2, half.x - shift.x), std::min(height / 2, half.y - shift.y)};
  const auto u = [&](float x) { return (x + width / 2) / width; };
  const auto v = [&](float y) { return (height / 2 - y) / height; };
  AddQuad(placed, shown, {u(shown.x0), v(shown.y0), u(shown.x1), v(shown.y1)}, colour, image->texture);
}

void InterfaceRenderer::Draw(platform::Engine& engine, const Letterbox& letterbox) {
  vertices_.clear();
  runs_.clear();
  for (const platform::DrawnElement& element : engine.ui().DrawList()) {
    // Added before the element's own quads, the backdrop covers all that came earlier in the list
    // and nothing of the element itself.
    if (element.backdrop.a > 0) {
      const Vec2 canvas = letterbox.canvasSize();
      Placed whole;
      whole.centre = canvas * 0.5f;
      AddQuad(whole, {-canvas.x / 2, -canvas.y / 2, canvas.x / 2, canvas.y / 2}, {0, 1, 1, 0}, element.backdrop,
              pictures_.White());
    }
    const Placed placed{element.drawnCentre(), element.axisX, element.axisY};
    AddImage(element, placed);
    AddShapes(element, placed);
    AddText(element, placed, letterbox);
  }
  Submit(letterbox);
}

// Reuses the lists that Draw fills, so the panels go out in a submission of their own.
void InterfaceRenderer::DrawPanels(const std::vector<Panel>& panels, const Letterbox& letterbox) {
  vertices_.clear();
  runs_.clear();
  for (const Panel& panel : panels) {
    Placed placed;
    placed.centre = panel.rect.centre;
    const Vec2 half = panel.rect.size * 0.5f;
    if (panel.colour.a > 0) AddQuad(placed, {-half.x, -half.y, half.x, half.y}, {0, 1, 1, 0}, panel.colour, pictures_.White());
    AddText(panel.text, panel.fontSize, panel.fontSize, panel.textColour, panel.rect, placed, letterbox);
  }
  Submit(letterbox);
}

void InterfaceRenderer::Submit(const Letterbox& letterbox) {
  if (vertices_.empty()) return;

  const PixelRect viewport = letterbox.openGlRect();
  // Clip space now spans the picture alone, so triangles reaching beyond the canvas are clipped
  // and do not spill onto the bars.
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.5 over 1
  // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  const Vec2 canvas = letterbox.canvasSize();
  glUniform2f(program_.Uniform("uCanvasSize"), canvas.x, canvas.y);
  glUniform1i(program_.Uniform("uPicture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // The buffer's whole content is replaced at each submission, so no vertex of an earlier one
  // remains.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  for (const Run& run : runs_) {
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
  }
  glBindVertexArray(0);
}

}  // namespace window
