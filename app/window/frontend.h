#pragma once
// What the player sees, drawn from the engine's state after a frame: the
// world through the main camera, then the interface over it with the
// gamepad's focus framed, then an advert
// the SDK shows over everything, all in the same letterboxed picture (bars
// black). Holds the window and everything drawn into it; the engine is only
// read.

#include <filesystem>
#include <string>
#include <vector>

#include "window/advert_screen.h"
#include "window/game_window.h"
#include "window/interface_renderer.h"
#include "window/letterbox.h"
#include "window/pictures.h"
#include "window/text_cache.h"
#include "window/world_renderer.h"

namespace platform {
class Engine;
}

namespace window {

class Frontend {
 public:
  Frontend(WindowSize size, const std::filesystem::path& contentFolder);

  GameWindow& window() { return window_; }
  AdvertScreen& advert() { return advert_; }
  const std::filesystem::path& contentFolder() const { return content_; }
  // The size of the current scene's canvas, in interface units.
  static platform::Vec2 CanvasSize(platform::Engine& engine);
  // The picture's place in window coordinates (where mouse events count),
  // for the canvas of the current scene.
  Letterbox InputLetterbox(platform::Engine& engine) const;

  // A message over the foot of the picture, above the game and below an
  // advert (a scene file that failed to load), broken into lines at spaces;
  // an empty text takes it away.
  void ShowNotice(std::string text) { notice_ = std::move(text); }
  const std::string& notice() const { return notice_; }

  // Draws the current frame without showing it yet.
  void Draw(platform::Engine& engine);
  void Present() { window_.Present(); }
  // Draws the current frame again and saves it as a PNG file.
  void SaveFrame(platform::Engine& engine, const std::filesystem::path& file);

 private:
  std::filesystem::path content_;
  GameWindow window_;
  Pictures pictures_;
  TextCache texts_;
  WorldRenderer world_;
  InterfaceRenderer interface_;
  AdvertScreen advert_;
  std::string notice_;
};

// A frame around the widget the gamepad's focus is on (`rect`), over the
// interface.
std::vector<Panel> FocusPanels(const platform::ScreenRect& rect);

// The panels that show `text` at the foot of a canvas of `canvasSize`.
std::vector<Panel> NoticePanels(const std::string& text, platform::Vec2 canvasSize);

}  // namespace window
