#include "window/interface_renderer.h"

#include "window/gl.h"

#include <cmath>
#include <cstddef>

#include "platform/engine/engine.h"
#include "platform/ui/ui.h"
#include "window/pictures.h"
#include "window/text_cache.h"

namespace window {
namespace {

using platform::Vec2;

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

Vec2 Flat(platform::Vec3 v) { return {v.x, v.y}; }

}  // namespace

InterfaceRenderer::InterfaceRenderer(Pictures& pictures, TextCache& texts)
    : pictures_(pictures), texts_(texts), program_(kVertexShader, kFragmentShader) {
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &buffer_);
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

void InterfaceRenderer::AddQuad(const Placed& placed, float x0, float y0, float x1, float y1, float u1,
                                platform::Color colour, unsigned texture) {
  if (runs_.empty() || runs_.back().texture != texture) runs_.push_back({texture, vertices_.size(), 0});
  auto corner = [&](float x, float y, float u, float v) {
    const Vec2 p = placed.centre + placed.axisX * x + placed.axisY * y;
    vertices_.push_back({p.x, p.y, u, v, {colour.r, colour.g, colour.b, colour.a}});
  };
  // Pictures have their top row first: v 0 is the quad's upper edge.
  corner(x0, y0, 0, 1);
  corner(x1, y0, u1, 1);
  corner(x1, y1, u1, 0);
  corner(x0, y0, 0, 1);
  corner(x1, y1, u1, 0);
  corner(x0, y1, 0, 0);
  runs_.back().count += 6;
}

void InterfaceRenderer::AddImage(const platform::GameObject& object, const platform::ScreenRect& rect,
                                 const Placed& placed) {
  const auto* image = object.GetComponent<platform::Image>();
  if (!image || !image->enabled()) return;
  const platform::Color colour = image->drawnColor();
  if (colour.a <= 0) return;
  const unsigned sprite = image->sprite ? pictures_.Sprite(image->sprite->name) : 0;
  const float fill = platform::mathf::Clamp01(image->fillAmount);
  if (fill <= 0) return;
  const float halfWidth = rect.size.x / 2, halfHeight = rect.size.y / 2;
  AddQuad(placed, -halfWidth, -halfHeight, -halfWidth + rect.size.x * fill, halfHeight, fill, colour,
          sprite ? sprite : pictures_.White());
}

void InterfaceRenderer::AddText(const platform::GameObject& object, const platform::ScreenRect& rect,
                                const Placed& placed, const Letterbox& letterbox) {
  const auto* text = object.GetComponent<platform::Text>();
  if (!text || !text->enabled()) return;
  AddText(text->text, text->fontSize, text->drawnColor(), rect, placed, letterbox);
}

void InterfaceRenderer::AddText(const std::string& text, int fontSize, platform::Color colour,
                                const platform::ScreenRect& rect, Placed placed, const Letterbox& letterbox) {
  if (text.empty() || colour.a <= 0) return;
  const float scale = letterbox.scale();
  const int pixelSize = static_cast<int>(std::lround(static_cast<float>(fontSize) * scale));
  const int boxWidth = static_cast<int>(std::floor(rect.size.x * scale));
  const bool tooWide = boxWidth > 0 && texts_.LineWidth(text, pixelSize) > boxWidth;
  const TextImage* image = texts_.Get(text, pixelSize, tooWide ? boxWidth : 0);
  if (!image) return;
  const float width = static_cast<float>(image->width) / scale, height = static_cast<float>(image->height) / scale;
  if (placed.upright()) {
    // The top-left corner on a whole window pixel, so nothing is resampled.
    const Vec2 topLeft = letterbox.ToWindow({placed.centre.x - width / 2, placed.centre.y + height / 2});
    placed.centre = letterbox.ToCanvas({std::round(topLeft.x), std::round(topLeft.y)}) + Vec2{width / 2, -height / 2};
  }
  AddQuad(placed, -width / 2, -height / 2, width / 2, height / 2, 1, colour, image->texture);
}

void InterfaceRenderer::Draw(platform::Engine& engine, const Letterbox& letterbox) {
  vertices_.clear();
  runs_.clear();
  for (const platform::DrawnElement& element : engine.ui().DrawList()) {
    const platform::Quat rotation = element.object->transform().rotation();
    Placed placed{element.rect.centre, Flat(rotation * platform::Vec3::Right()), Flat(rotation * platform::Vec3::Up())};
    AddImage(*element.object, element.rect, placed);
    AddText(*element.object, element.rect, placed, letterbox);
  }
  Submit(letterbox);
}

void InterfaceRenderer::DrawPanels(const std::vector<Panel>& panels, const Letterbox& letterbox) {
  vertices_.clear();
  runs_.clear();
  for (const Panel& panel : panels) {
    Placed placed;
    placed.centre = panel.rect.centre;
    const Vec2 half = panel.rect.size * 0.5f;
    if (panel.colour.a > 0) AddQuad(placed, -half.x, -half.y, half.x, half.y, 1, panel.colour, pictures_.White());
    AddText(panel.text, panel.fontSize, panel.textColour, panel.rect, placed, letterbox);
  }
  Submit(letterbox);
}

void InterfaceRenderer::Submit(const Letterbox& letterbox) {
  if (vertices_.empty()) return;

  const PixelRect viewport = letterbox.openGlRect();
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  const Vec2 canvas = letterbox.canvasSize();
  glUniform2f(program_.Uniform("uCanvasSize"), canvas.x, canvas.y);
  glUniform1i(program_.Uniform("uPicture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  for (const Run& run : runs_) {
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
  }
  glBindVertexArray(0);
}

}  // namespace window
