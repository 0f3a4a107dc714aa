/*
 * Paints a frame in layers into one letterboxed picture, with the overlays built as plain coloured
 * panels. Draw clears the window, lets the world and interface renderers paint, then gathers the
 * focus frame, the notice and the advert into one list that goes on last. SaveFrame runs the same
 * Draw and reads the pixels back before anything is presented. The panel builders work in canvas
 * units with y up.
 */
#include "window/frontend.h"

#include "window/gl.h"

#include "platform/engine/engine.h"
#include "platform/ui/navigation.h"
#include "platform/ui/ui.h"
#include "screenshot.h"

namespace window {

Frontend::Frontend(WindowSize size, const std::filesystem::path& contentFolder)
    : content_(contentFolder), window_(size), pictures_(contentFolder), world_(pictures_), interface_(pictures_, texts_) {}

platform::Vec2 Frontend::CanvasSize(platform::Engine& engine) {
  if (const auto* canvas = engine.FindObjectOfType<platform::Canvas>()) return canvas->size;
  // A scene without a canvas counts as 1280 by 720, so a letterbox can still be worked out.
  return {1280, 720};
}

Letterbox Frontend::InputLetterbox(platform::Engine& engine) const {
  // Window units here, but drawable pixels in Draw: the two can differ on a high-density display.
  const WindowSize size = window_.size();
  return Letterbox(size.width, size.height, CanvasSize(engine));
}

void Frontend::Draw(platform::Engine& engine) {
  const WindowSize pixels = window_.drawableSize();
  const Letterbox letterbox(pixels.width, pixels.height, CanvasSize(engine));
  glViewport(0, 0, pixels.width, pixels.height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  world_.Draw(engine, letterbox.openGlRect());
  interface_.Draw(engine, letterbox);
  std::vector<Panel> panels;
  if (const platform::GameObject* focus = engine.navigation().focused())
    if (const auto rect = engine.ui().ScreenRectOf(*focus)) panels = FocusPanels(*rect);
  // Later panels cover earlier ones, so this order puts the notice over the focus frame and the
  // advert over both.
  for (Panel& panel : NoticePanels(notice_, letterbox.canvasSize())) panels.push_back(std::move(panel));
  for (Panel& panel : advert_.Panels(letterbox.canvasSize())) panels.push_back(std::move(panel));
  interface_.DrawPanels(panels, letterbox);
  texts_.EndFrame();
}

namespace {

constexpr size_t kNoticeLineLength = 90;
constexpr int kNoticeFontSize = 20;
constexpr float kNoticeLineHeight = 28;
constexpr platform::Color kNoticeBackdrop{0.45f, 0.05f, 0.05f, 0.9f};
constexpr platform::Color kNoticeText{1, 1, 1, 1};

// Breaks a text into lines at spaces, none longer than `length` unless one
// word is.
std::vector<std::string> Lines(const std::string& text, size_t length) {
  std::vector<std::string> lines;
  std::string line;
  size_t from = 0;
  while (from < text.size()) {
    size_t space = text.find(' ', from);
    if (space == std::string::npos) space = text.size();
    const std::string word = text.substr(from, space - from);
    // Sizes are in bytes, and the 1 is the joining space. With a length of 90, a line of 85 still
    // takes a word of 4 (85 + 1 + 4 = 90), but a word of 5 starts a new line.
    if (!line.empty() && line.size() + 1 + word.size() > length) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    from = space + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<Panel> FocusPanels(const platform::ScreenRect& rect) {
  constexpr float kLine = 5, kGap = 3;
  constexpr platform::Color kFocus{1.0f, 0.85f, 0.1f, 1};
  const platform::Vec2 outer = rect.size + platform::Vec2{2 * (kGap + kLine), 2 * (kGap + kLine)};
  const platform::Vec2 c = rect.centre;
  // A widget 100 wide gives outer.x 116 and dx 55.5, so a side bar covers 53 to 58 from the
  // centre, 3 clear of the widget's edge at 50.
  const float dx = (outer.x - kLine) / 2, dy = (outer.y - kLine) / 2;
  auto edge = [&](platform::Vec2 centre, platform::Vec2 size) {
    Panel panel;
    panel.rect = {centre, size};
    panel.colour = kFocus;
    return panel;
  };
  return {edge({c.x, c.y + dy}, {outer.x, kLine}), edge({c.x, c.y - dy}, {outer.x, kLine}),
          edge({c.x - dx, c.y}, {kLine, outer.y}), edge({c.x + dx, c.y}, {kLine, outer.y})};
}

std::vector<Panel> NoticePanels(const std::string& text, platform::Vec2 canvasSize) {
  if (text.empty()) return {};
  const std::vector<std::string> lines = Lines(text, kNoticeLineLength);
  // The extra line becomes half a line of margin above and below the text: two lines give a height
  // of 84, with text centres at 56 and 28.
  const float height = kNoticeLineHeight * static_cast<float>(lines.size() + 1);
  std::vector<Panel> panels{{{{canvasSize.x / 2, height / 2}, {canvasSize.x, height}}, kNoticeBackdrop, "", 0, kNoticeText}};
  for (size_t i = 0; i < lines.size(); ++i) {
    const float y = height - kNoticeLineHeight * (static_cast<float>(i) + 1);
    panels.push_back({{{canvasSize.x / 2, y}, {canvasSize.x, kNoticeLineHeight}}, {0, 0, 0, 0}, lines[i],
                      kNoticeFontSize, kNoticeText});
  }
  return panels;
}

void Frontend::SaveFrame(platform::Engine& engine, const std::filesystem::path& file) {
  Draw(engine);
  const WindowSize pixels = window_.drawableSize();
  runner::WritePng(pixels.width, pixels.height, window_.ReadPixels(), file);
}

}  // namespace window
