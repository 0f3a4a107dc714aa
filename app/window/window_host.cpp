#include "window/window_host.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/ads/ad_sdk.h"
#include "platform/core/engine.h"
#include "platform/services/clock.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "scenario_hooks.h"
#include "window/desktop_keys.h"
#include "window/frontend.h"

namespace window {
namespace {

// The touch device a script's fingers come from.
constexpr SDL_TouchID kScriptTouch = 0x4B62;

SDL_Event WindowEvent(Uint32 type, Uint32 windowId) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) event.button.windowID = windowId;
  else if (type == SDL_MOUSEMOTION) event.motion.windowID = windowId;
  else if (type == SDL_KEYDOWN || type == SDL_KEYUP) event.key.windowID = windowId;
  else event.tfinger.windowID = windowId;
  return event;
}

}  // namespace

WindowHost::WindowHost(Frontend& frontend, std::filesystem::path screenshotFolder)
    : frontend_(frontend), screenshotFolder_(std::move(screenshotFolder)), sound_(frontend.contentFolder() / "audio") {}

// ---- frames ----------------------------------------------------------------------

void WindowHost::Frame(platform::Engine& engine, double dt) {
  HandleEvents(engine);
  if (closed_) throw runner::StepError{"the window was closed"};
  PrepareFrame(engine, dt);
  runner::ScenarioHost::Frame(engine, dt);
  Show(engine);
  scriptPacer_.SetPeriod(dt);
  scriptPacer_.Wait();
}

void WindowHost::PlayOn(platform::Engine& engine) {
  // A person plays on the real clock; scripts keep the runner's own.
  platform::Clock::UseSystem();
  AdvertPresenter adverts(frontend_.advert(), platform::AdSdk::Instance());
  FramePacer pacer(1.0 / frontend_.window().refreshRate());
  auto last = std::chrono::steady_clock::now();
  while (true) {
    HandleEvents(engine);
    if (closed_ || engine.quitRequested()) return;
    const auto now = std::chrono::steady_clock::now();
    const double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    PrepareFrame(engine, dt);
    runner::BeforeFrame(engine, dt);
    engine.Frame(dt);
    Show(engine);
    pacer.Wait();
  }
}

void WindowHost::PrepareFrame(platform::Engine& engine, double dt) {
  AdvertScreen& advert = frontend_.advert();
  const bool wasShowing = advert.showing();
  advert.Advance(dt);
  if (!wasShowing && advert.showing()) LetGo(engine);
  sound_.Follow(engine);
}

void WindowHost::Show(platform::Engine& engine) {
  frontend_.Draw(engine);
  frontend_.Present();
}

// ---- steps of a script, as window events ---------------------------------------

void WindowHost::Pointer(platform::Engine& engine, PointerAction action, int finger, platform::Vec2 screen) {
  const platform::Vec2 at = frontend_.InputLetterbox(engine).ToWindow(screen);
  const Uint32 windowId = frontend_.window().id();
  SDL_Event event{};
  if (finger == 0) {
    const Uint32 types[] = {SDL_MOUSEBUTTONDOWN, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP};
    event = WindowEvent(types[static_cast<int>(action)], windowId);
    const int x = static_cast<int>(std::floor(at.x)), y = static_cast<int>(std::floor(at.y));
    if (action == PointerAction::Move) {
      event.motion.x = x;
      event.motion.y = y;
      event.motion.state = SDL_BUTTON_LMASK;
    } else {
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = action == PointerAction::Down ? SDL_PRESSED : SDL_RELEASED;
      event.button.clicks = 1;
      event.button.x = x;
      event.button.y = y;
    }
  } else {
    const Uint32 types[] = {SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP};
    event = WindowEvent(types[static_cast<int>(action)], windowId);
    const WindowSize size = frontend_.window().size();
    event.tfinger.touchId = kScriptTouch;
    event.tfinger.fingerId = finger;
    event.tfinger.x = at.x / static_cast<float>(size.width);
    event.tfinger.y = at.y / static_cast<float>(size.height);
    event.tfinger.pressure = 1;
  }
  SDL_PushEvent(&event);
}

void WindowHost::Key(platform::Engine& engine, const std::string& name, bool down) {
  const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
  // A name SDL does not know still reaches the game, as in the headless runner.
  if (code == SDLK_UNKNOWN) return runner::ScenarioHost::Key(engine, name, down);
  SDL_Event event = WindowEvent(down ? SDL_KEYDOWN : SDL_KEYUP, frontend_.window().id());
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = code;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
  SDL_PushEvent(&event);
}

void WindowHost::Screenshot(platform::Engine& engine, const std::filesystem::path& file) {
  frontend_.SaveFrame(engine, file);
}

// ---- window events -------------------------------------------------------------

void WindowHost::HandleEvents(platform::Engine& engine) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(engine, event);
}

void WindowHost::Handle(platform::Engine& engine, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) LetGo(engine);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: HandleMouse(engine, event); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: HandleTouch(engine, event.tfinger, event.type); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(engine, event.key); break;
    default: break;
  }
}

platform::Vec2 WindowHost::CanvasPoint(platform::Engine& engine, platform::Vec2 windowPoint) const {
  return frontend_.InputLetterbox(engine).ToCanvas(windowPoint);
}

void WindowHost::HandleMouse(platform::Engine& engine, const SDL_Event& event) {
  if (frontend_.advert().showing()) {
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.which != SDL_TOUCH_MOUSEID &&
        event.button.button == SDL_BUTTON_LEFT)
      PressAdvert(engine, CanvasPoint(engine, {event.button.x + 0.5f, event.button.y + 0.5f}));
    return;
  }
  if (event.type == SDL_MOUSEMOTION) {
    if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
    mouseAt_ = CanvasPoint(engine, {event.motion.x + 0.5f, event.motion.y + 0.5f});
    return engine.ui().PointerMove(0, mouseAt_);
  }
  if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  if (down == mouseDown_) return;
  mouseDown_ = down;
  mouseAt_ = CanvasPoint(engine, {event.button.x + 0.5f, event.button.y + 0.5f});
  if (down) engine.ui().PointerDown(0, mouseAt_);
  else engine.ui().PointerUp(0, mouseAt_);
}

int WindowHost::PointerFor(SDL_FingerID finger) {
  auto taken = [&](int pointer) {
    for (const auto& [id, used] : fingers_)
      if (used == pointer) return true;
    return false;
  };
  // A script's finger N stays pointer N; a touch screen's ids are arbitrary.
  if (finger > 0 && finger < kFingers && !taken(static_cast<int>(finger))) return static_cast<int>(finger);
  for (int pointer = 1; pointer < kFingers; ++pointer)
    if (!taken(pointer)) return pointer;
  return -1;
}

void WindowHost::HandleTouch(platform::Engine& engine, const SDL_TouchFingerEvent& touch, Uint32 type) {
  const WindowSize size = frontend_.window().size();
  const platform::Vec2 at =
      CanvasPoint(engine, {touch.x * static_cast<float>(size.width), touch.y * static_cast<float>(size.height)});
  if (frontend_.advert().showing()) {
    if (type == SDL_FINGERDOWN) PressAdvert(engine, at);
    return;
  }
  auto known = fingers_.find(touch.fingerId);
  if (type == SDL_FINGERDOWN) {
    if (known != fingers_.end()) return;
    const int pointer = PointerFor(touch.fingerId);
    if (pointer < 0) return;
    fingers_[touch.fingerId] = pointer;
    fingerAt_[touch.fingerId] = at;
    return engine.ui().PointerDown(pointer, at);
  }
  if (known == fingers_.end()) return;
  fingerAt_[touch.fingerId] = at;
  if (type == SDL_FINGERMOTION) return engine.ui().PointerMove(known->second, at);
  engine.ui().PointerUp(known->second, at);
  fingerAt_.erase(touch.fingerId);
  fingers_.erase(known);
}

void WindowHost::HandleKey(platform::Engine& engine, const SDL_KeyboardEvent& key) {
  if (key.repeat) return;
  const std::string name = SDL_GetKeyName(key.keysym.sym);
  if (name.empty()) return;
  const bool down = key.type == SDL_KEYDOWN;
  if (name == kScreenshotKey) {
    if (down) frontend_.SaveFrame(engine, NextScreenshotFile());
    return;
  }
  if (down && frontend_.advert().showing()) return;
  if (down) {
    keysHeld_.insert(name);
    engine.input().SetKeyDown(name);
  } else {
    keysHeld_.erase(name);
    engine.input().SetKeyUp(name);
  }
}

void WindowHost::PressAdvert(platform::Engine& engine, platform::Vec2 at) {
  frontend_.advert().Press(at, Frontend::CanvasSize(engine));
}

void WindowHost::LetGo(platform::Engine& engine) {
  for (const std::string& name : keysHeld_) engine.input().SetKeyUp(name);
  keysHeld_.clear();
  if (mouseDown_) engine.ui().PointerUp(0, mouseAt_);
  mouseDown_ = false;
  for (const auto& [finger, pointer] : fingers_) engine.ui().PointerUp(pointer, fingerAt_[finger]);
  fingers_.clear();
  fingerAt_.clear();
}

std::filesystem::path WindowHost::NextScreenshotFile() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path file = screenshotFolder_ / ("kerbside-" + std::string(stamp) + ".png");
  for (int n = 2; std::filesystem::exists(file); ++n)
    file = screenshotFolder_ / ("kerbside-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  return file;
}

}  // namespace window
