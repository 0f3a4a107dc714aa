/*
 * Opens one SDL window with an OpenGL context and tells its sizes, its refresh rate and the pixels
 * of the frame in its back buffer. The constructor starts SDL, then makes the window, then the
 * context; SDL leaves that context current on the calling thread, which is where ReadPixels needs
 * it. A frame is drawn, read back if wanted, and only then shown by Present. The frame pacer
 * shares nothing with the window: it is a deadline that moves on by one period at each wait.
 */
#include "window/game_window.h"

#include <SDL.h>
#include "window/gl.h"

#include <algorithm>
#include <string>
#include <thread>

namespace window {
namespace {

void Require(bool ok, const std::string& what) {
  if (!ok) throw WindowError(what + ": " + SDL_GetError());
}

}  // namespace

GameWindow::GameWindow(WindowSize size, bool shown) {
  Require(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0, "cannot start SDL's video");
#ifdef __EMSCRIPTEN__
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);  // WebGL2
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  // SDL applies GL attributes to windows and contexts made later, so all of them stay ahead of
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (shown ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  window_ = SDL_CreateWindow("Kerbside", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
  if (!window_) {
    // A constructor that throws never reaches its destructor, so each failure here undoes by hand
    // what was already started.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    Require(false, "cannot open a window");
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    Require(false, "cannot make an OpenGL 3.3 core context");
  }
  SDL_GL_SetSwapInterval(1);
}

GameWindow::~GameWindow() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

uint32_t GameWindow::id() const { return SDL_GetWindowID(window_); }

WindowSize GameWindow::size() const {
  WindowSize s;
  SDL_GetWindowSize(window_, &s.width, &s.height);
  return s;
}

WindowSize GameWindow::drawableSize() const {
  WindowSize s;
  SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
  return s;
}

int GameWindow::refreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // A negative display index, a failed query and a rate of 0 (SDL's "unspecified") all end at 60,
  // so callers can divide by the result.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

void GameWindow::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = fullscreen;
  else SDL_Log("kerbside: cannot switch to %s: %s", fullscreen ? "full screen" : "a window", SDL_GetError());
}

void GameWindow::Present() { SDL_GL_SwapWindow(window_); }

std::vector<uint8_t> GameWindow::ReadPixels() const {
  const WindowSize s = drawableSize();
  const size_t row = static_cast<size_t>(s.width) * 3;
  std::vector<uint8_t> bottomUp(row * static_cast<size_t>(s.height));
  // The default alignment of 4 would pad rows: at width 1281 a row is 3843 bytes but would be
  // written as 3844, running past the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, s.width, s.height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> topDown(bottomUp.size());
  // OpenGL returns the lowest row first, so row 0 of the result comes from row height - 1.
  for (int y = 0; y < s.height; ++y)
    std::copy_n(bottomUp.begin() + static_cast<long>(row * static_cast<size_t>(s.height - 1 - y)), row,
                topDown.begin() + static_cast<long>(row * static_cast<size_t>(y)));
  return topDown;
}

// ---- FramePacer -------------------------------------------------------------------

FramePacer::FramePacer(double periodSeconds) : deadline_(Clock::now()) { SetPeriod(periodSeconds); }

void FramePacer::SetPeriod(double periodSeconds) {
  period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(periodSeconds));
}

void FramePacer::Wait() {
  deadline_ += period_;
  const Clock::time_point now = Clock::now();
  // With a period of 16 ms and a deadline moved on to 100, arriving at 110 is tolerated: the sleep
  // ends at once and the next deadline is 116. Arriving at 120 is past 116, so counting restarts
  // from 120.
  if (now > deadline_ + period_) {
    deadline_ = now;
    return;
  }
  std::this_thread::sleep_until(deadline_);
}

}  // namespace window
