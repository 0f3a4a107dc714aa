#pragma once
// The interface over the world: the canvas scaled to the window with its
// aspect kept (the letterbox), in the engine's own draw order (a parent
// below its children, later siblings above earlier ones).
// - An image is a quad in its colour as drawn (group opacities included),
//   showing its sprite from sprites/NAME.png when the file is there. A
//   fillAmount below 1 fills it from its left edge; a border above 0 draws
//   the sprite in nine pieces with corners of that size.
// - A quad turns with its object's rotation in the screen's plane about the
//   object's pivot (the wheel, the needles) and has the size the layout
//   gives it, scale included (the pulsing buttons). Presses still find the
//   upright rectangle, as the engine lays it out.
// - A widget held down by a pointer is drawn darker: the pressed look.
// - A modal panel's backdrop covers the whole canvas just below the panel.
// - A text is drawn in DejaVu Sans at its font size in interface units (so
//   it grows with the window), in its colour as drawn, centred in its
//   rectangle both ways, fitted into the rectangle as text_fit.h says and
//   cut off at its edges when even that does not fit; an upright text sits
//   on whole pixels, so its glyphs are as SDL2_ttf renders them.
// - A shape image's shapes are drawn as flat polygons in their colours,
//   cut off at its edge, under its text.
// - Panels (what the window itself shows over the game, such as an advert)
//   are drawn the same way: a quad in their colour, their text over it.

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "window/advert_screen.h"
#include "window/gl_program.h"
#include "window/letterbox.h"

namespace platform {
class Engine;
struct DrawnElement;
struct ScreenRect;
}  // namespace platform

namespace window {

class Pictures;
class TextCache;

class InterfaceRenderer {
 public:
  InterfaceRenderer(Pictures& pictures, TextCache& texts);
  ~InterfaceRenderer();
  InterfaceRenderer(const InterfaceRenderer&) = delete;
  InterfaceRenderer& operator=(const InterfaceRenderer&) = delete;

  void Draw(platform::Engine& engine, const Letterbox& letterbox);
  // Over whatever was drawn before, in the given order.
  void DrawPanels(const std::vector<Panel>& panels, const Letterbox& letterbox);

 private:
  struct Vertex {
    float x, y, u, v;
    float colour[4];
  };
  // A rectangle turned in the screen's plane: its centre and the directions
  // of its own x and y axes, in interface units.
  struct Placed {
    platform::Vec2 centre;
    platform::Vec2 axisX{1, 0};
    platform::Vec2 axisY{0, 1};
    bool upright() const { return axisX.x == 1 && axisX.y == 0 && axisY.x == 0 && axisY.y == 1; }
  };
  // From (x0, y0) to (x1, y1): in a rectangle's own axes around its centre,
  // or in picture coordinates.
  struct Box {
    float x0, y0, x1, y1;
  };
  struct Run {
    unsigned texture;
    size_t first, count;
  };

  void AddImage(const platform::DrawnElement& element, const Placed& placed);
  void AddShapes(const platform::DrawnElement& element, const Placed& placed);
  void AddText(const platform::DrawnElement& element, const Placed& placed, const Letterbox& letterbox);
  void AddText(const std::string& text, int fontSize, int smallestSize, platform::Color colour,
               const platform::ScreenRect& rect, Placed placed, const Letterbox& letterbox);
  // The quad `local` showing the part `uv` of the texture (uv.y0 at the
  // quad's lower edge).
  void AddQuad(const Placed& placed, const Box& local, const Box& uv, platform::Color colour, unsigned texture);
  // A picture in nine pieces whose corners keep `border` units.
  void AddSliced(const Placed& placed, platform::Vec2 half, float border, platform::Color colour, unsigned texture);
  void Submit(const Letterbox& letterbox);

  Pictures& pictures_;
  TextCache& texts_;
  GlProgram program_;
  unsigned vertexArray_ = 0;
  unsigned buffer_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
};

}  // namespace window
