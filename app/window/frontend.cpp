#include "window/frontend.h"

#include <epoxy/gl.h>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "screenshot.h"

namespace window {

Frontend::Frontend(WindowSize size, const std::filesystem::path& contentFolder)
    : content_(contentFolder), window_(size), pictures_(contentFolder), world_(pictures_), interface_(pictures_, texts_) {}

platform::Vec2 Frontend::CanvasSize(platform::Engine& engine) {
  if (const auto* canvas = engine.FindObjectOfType<platform::Canvas>()) return canvas->size;
  return {1280, 720};
}

Letterbox Frontend::InputLetterbox(platform::Engine& engine) const {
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
  interface_.DrawPanels(advert_.Panels(letterbox.canvasSize()), letterbox);
  texts_.EndFrame();
}

void Frontend::SaveFrame(platform::Engine& engine, const std::filesystem::path& file) {
  Draw(engine);
  const WindowSize pixels = window_.drawableSize();
  runner::WritePng(pixels.width, pixels.height, window_.ReadPixels(), file);
}

}  // namespace window
