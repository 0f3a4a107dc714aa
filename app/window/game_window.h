#pragma once
// The desktop window: titled "Kerbside", resizable, with an OpenGL 3.3 core
// context whose functions come through libepoxy. Vsync is asked for; where
// the display does not give it (Xvfb has none), FramePacer keeps the pace.

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <vector>

struct SDL_Window;

namespace window {

// The window cannot be opened: no display, no OpenGL 3.3, ... (SDL's reason).
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowSize {
  int width = 1280;
  int height = 720;
};

class GameWindow {
 public:
  // `shown` false opens it hidden, to find out whether a window can be had.
  explicit GameWindow(WindowSize size, bool shown = true);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  SDL_Window* sdl() const { return window_; }
  uint32_t id() const;
  // In window coordinates, as mouse events count.
  WindowSize size() const;
  // In pixels, as OpenGL draws (larger on a high-density display).
  WindowSize drawableSize() const;
  // Frames a second of the display the window is on; 60 when it does not say.
  int refreshRate() const;

  // Full screen at the desktop's own size, or back to the window it was.
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const { return fullscreen_; }

  void Present();
  // The frame drawn but not yet presented, 8-bit RGB, top row first.
  std::vector<uint8_t> ReadPixels() const;

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
};

// Holds a loop to one frame per period: Wait returns at the next deadline.
// A loop that falls more than a period behind starts counting afresh
// instead of racing to catch up.
class FramePacer {
 public:
  explicit FramePacer(double periodSeconds);
  void SetPeriod(double periodSeconds);
  void Wait();

 private:
  using Clock = std::chrono::steady_clock;
  Clock::duration period_;
  Clock::time_point deadline_;
};

}  // namespace window
