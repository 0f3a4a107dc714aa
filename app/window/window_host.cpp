/*
 * Runs the engine in a real window, either frame by frame for a script (Frame) or for a person
 * until the window closes or the game quits (PlayOn). Script steps for the pointer and known keys
 * are pushed into SDL's queue and come back through HandleEvents, so they take the same path as a
 * person's input. All input ends in ToGame, KeyToGame or AxisToGame, which tell the recorder, if
 * there is one, before the game. The host remembers what is held down, so that LetGo can release
 * it when an advert opens, the focus is lost or a scene is loaded again.
 */
#include "window/window_host.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <iostream>
#include <string_view>
#include <algorithm>
#include <ostream>

#include "platform/ads/ad_sdk.h"
#include "platform/engine/engine.h"
#include "platform/services/clock.h"
#include "platform/services/http.h"
#include "platform/ui/gamepad.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "scenario_hooks.h"
#include "screenshot.h"
#include "window/desktop_keys.h"
#include "window/display_mode.h"
#include "platform/engine/scene_file.h"
#include "window/frame_timer.h"
#include "window/frontend.h"
#include "window/recorder.h"
#include "window/scene_watcher.h"

namespace window {
namespace {

// The touch device a script's fingers come from.
constexpr SDL_TouchID kScriptTouch = 0x4B62;

// Each kind of event keeps its window id in a different member of the union, hence the cases; a
// type that is neither mouse nor key is taken for a finger. The rest stays zero, so a scripted
// event is neither a key repeat nor a mouse event made from a touch, both of which the handlers
// drop.
SDL_Event WindowEvent(Uint32 type, Uint32 windowId) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) event.button.windowID = windowId;
  else if (type == SDL_MOUSEMOTION) event.motion.windowID = windowId;
  else if (type == SDL_KEYDOWN || type == SDL_KEYUP) event.key.windowID = windowId;
  else event.tfinger.windowID = windowId;
  return event;
}

// The pad's buttons the game hears, under their names as keys.
std::string_view PadButtonName(Uint8 button) {
  namespace pad = platform::pad;
  // Buttons without a name here, such as the guide button and the stick clicks, give an empty
  // name, which HandlePadButton ignores.
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return pad::kA;
    case SDL_CONTROLLER_BUTTON_B: return pad::kB;
    case SDL_CONTROLLER_BUTTON_X: return pad::kX;
    case SDL_CONTROLLER_BUTTON_Y: return pad::kY;
    case SDL_CONTROLLER_BUTTON_BACK: return pad::kBack;
    case SDL_CONTROLLER_BUTTON_START: return pad::kStart;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return pad::kLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return pad::kRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return pad::kUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return pad::kDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return pad::kLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return pad::kRight;
    default: return "";
  }
}

// The pad's axes the game hears, y turned so that up is positive.
std::string_view PadAxisName(Uint8 axis, float& sign) {
  namespace pad = platform::pad;
  // Set before the switch, so the caller has a valid sign whichever axis it is. The right stick
  // falls to the default and is ignored.
  sign = 1;
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return pad::kLeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: sign = -1; return pad::kLeftY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return pad::kLeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return pad::kRightTrigger;
    default: return "";
  }
}

// Says it once per process. Call it straight after the failure, as SDL_GetError holds only the
// latest message.
void SayNoPads() {
  static bool said = false;
  if (said) return;
  said = true;
  std::cerr << "kerbside: no gamepads (" << SDL_GetError() << ")\n";
}

}  // namespace

WindowHost::WindowHost(Frontend& frontend, std::filesystem::path screenshotFolder)
    : frontend_(frontend), screenshotFolder_(std::move(screenshotFolder)), sound_(frontend.contentFolder() / "audio") {
  // Controllers already plugged in arrive as events, as later ones do.
  padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // A failure here is not fatal: without the subsystem no controller events arrive, and the
  // destructor must not quit what was not started.
  if (!padsStarted_) SayNoPads();
}

WindowHost::~WindowHost() {
  // Controllers are closed while their subsystem is still running; quitting it first would leave
  // these pointers dangling.
  for (const auto& [id, controller] : pads_) SDL_GameControllerClose(controller);
  if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// ---- frames ----------------------------------------------------------------------

void WindowHost::Frame(platform::Engine& engine, double dt) {
  // The first recorded frame notes the scene instead of handling events, so the recording names
  // its scene before any input. Events already queued wait for the next frame.
  if (recorder_ && !firstSceneRecorded_) {
    recorder_->SceneLoaded(engine.sceneName(), dt);
    firstSceneRecorded_ = true;
  } else {
    HandleEvents(engine);
  }
  // Checked once the queue is drained, as Handle only sets the flag. Throwing ends the script's
  // step, which has no return value to stop on.
  if (closed_) throw runner::StepError{"the window was closed"};
  PrepareFrame(engine, dt);
  runner::ScenarioHost::Frame(engine, dt);
  if (recorder_) recorder_->FrameRan(engine, dt);
  Show(engine);
  // The period follows the script's own step, so a step of 0.02 s asks for 20 ms per frame
  // whatever the display's refresh rate.
  scriptPacer_.SetPeriod(dt);
  scriptPacer_.Wait();
}

// BeginPlay must come first, since PlayFrame reads the frame times it creates. At 60 Hz the
// pacer's period is about 16.7 ms.
void WindowHost::PlayOn(platform::Engine& engine) {
  BeginPlay(engine);
  FramePacer pacer(1.0 / frontend_.window().refreshRate());
  while (PlayFrame(engine)) pacer.Wait();
  EndPlay(engine);
}

void WindowHost::BeginPlay(platform::Engine&) {
  // A person plays on the real clock; scripts and recordings keep the runner's own.
  if (!recorder_) platform::Clock::UseSystem();
  // Stays empty without a recorder; with one, the outcome of each advert goes into the recording.
  AdvertScreen::Finish ended;
  if (recorder_) ended = [this](platform::ShowOutcome outcome) { recorder_->AdvertEnded(outcome); };
  adverts_.emplace(frontend_.advert(), platform::AdSdk::Instance(), ended);
  times_.emplace(1.0 / frontend_.window().refreshRate());
}

// Returns false, without running or drawing a frame, once the window is closed or the game has
// asked to quit. Input is handled first, so the frame that follows already sees it.
bool WindowHost::PlayFrame(platform::Engine& engine) {
  HandleEvents(engine);
  if (closed_ || engine.quitRequested()) return false;
  const double dt = times_->Next();
  PrepareFrame(engine, dt);
  if (recorder_) ReleaseWebAnswers();
  // Last before the frame: a recording's `scene` step runs the frame at once.
  if (watcher_) FollowSceneFiles(engine, dt);
  if (recorder_) {
    runner::ScenarioHost::Frame(engine, dt);
    recorder_->FrameRan(engine, dt);
  } else {
    runner::BeforeFrame(engine, dt);
    engine.Frame(dt);
  }
  Show(engine);
  return true;
}

// The recording is finished while the advert link still exists; only then is the link dropped.
void WindowHost::EndPlay(platform::Engine& engine) {
  if (recorder_) recorder_->Finish(engine);
  adverts_.reset();
}

void WindowHost::Starting(platform::Engine& engine) {
  // The start option only affects this run: unlike ToggleFullscreen, nothing is stored here.
  if (startFullscreen_ || StoredFullscreen()) frontend_.window().SetFullscreen(true);
  if (!recorder_) return;
  // On a whole millisecond, which the recording's `clock at` writes exactly.
  platform::Clock::StartManual(std::chrono::floor<std::chrono::milliseconds>(platform::Clock::UtcNow()));
  // From here on web answers wait until ReleaseWebAnswers lets them out at a fixed point of the
  // frame, where the recorder can note them.
  platform::HttpRequest::HoldAnswers(true);
  recorder_->Begin(engine);
}

void WindowHost::PrepareFrame(platform::Engine& engine, double dt) {
  AdvertScreen& advert = frontend_.advert();
  const bool wasShowing = advert.showing();
  advert.Advance(dt);
  // Only on the frame where Advance brings the advert up. While it shows, mouse and finger
  // releases no longer reach the game, so whatever was held would stay down for good.
  if (!wasShowing && advert.showing()) LetGo(engine);
  sound_.Follow(engine);
}

// Lets out every waiting answer in turn and records whether each succeeded, an empty error meaning
// success. It uses the recorder unchecked, so call it only when there is one.
void WindowHost::ReleaseWebAnswers() {
  while (const auto request = platform::HttpRequest::ReleaseNextAnswer()) recorder_->WebAnswered(request->Error().empty());
}

void WindowHost::Show(platform::Engine& engine) {
  frontend_.Draw(engine);
  frontend_.Present();
}

// ---- steps of a script, as window events ---------------------------------------

void WindowHost::Pointer(platform::Engine& engine, PointerAction action, int finger, platform::Vec2 screen) {
  // A script gives canvas points, but events carry window ones; the handlers turn them back with
  // CanvasPoint.
  const platform::Vec2 at = frontend_.InputLetterbox(engine).ToWindow(screen);
  const Uint32 windowId = frontend_.window().id();
  SDL_Event event{};
  if (finger == 0) {
    // Indexed by the action's value, here and for fingers below, so the order must match
    // PointerAction: down, move, up.
    const Uint32 types[] = {SDL_MOUSEBUTTONDOWN, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP};
    event = WindowEvent(types[static_cast<int>(action)], windowId);
    // Mouse events hold whole pixels, and HandleMouse adds half a pixel back: 100.7 is sent as 100
    // and read as 100.5, the pixel's centre.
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
    // SDL gives finger positions as a share of the window: 480 in a window 1920 wide is 0.25,
    // which HandleTouch multiplies out again.
    event.tfinger.x = at.x / static_cast<float>(size.width);
    event.tfinger.y = at.y / static_cast<float>(size.height);
    event.tfinger.pressure = 1;
  }
  // Only queued here; the game hears it when a later Frame handles its events.
  SDL_PushEvent(&event);
}

void WindowHost::Key(platform::Engine& engine, const std::string& name, bool down) {
  const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
  // A name SDL does not know still reaches the game, as in the headless runner.
  if (code == SDLK_UNKNOWN) return KeyToGame(engine, name, down);
  // The modifiers stay zero, so a scripted Return is never taken for Alt+Enter. The window's own
  // keys do work from a script, as HandleKey sees them first.
  SDL_Event event = WindowEvent(down ? SDL_KEYDOWN : SDL_KEYUP, frontend_.window().id());
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = code;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
  SDL_PushEvent(&event);
}

// Goes straight to the game without an SDL event, since HandlePadAxis drops events from pads that
// are not open.
void WindowHost::Axis(platform::Engine& engine, const std::string& name, float value) { AxisToGame(engine, name, value); }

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
      // Releases made while another window has the focus may never arrive here, so everything is
      // let go now.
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
    case SDL_CONTROLLERDEVICEADDED: OpenPad(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: ClosePad(engine, event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: HandlePadButton(engine, event.cbutton); break;
    case SDL_CONTROLLERAXISMOTION: HandlePadAxis(engine, event.caxis); break;
    default: break;
  }
}

platform::Vec2 WindowHost::CanvasPoint(platform::Engine& engine, platform::Vec2 windowPoint) const {
  return frontend_.InputLetterbox(engine).ToCanvas(windowPoint);
}

void WindowHost::HandleMouse(platform::Engine& engine, const SDL_Event& event) {
  if (frontend_.advert().showing()) {
    // SDL can also send a touch as a mouse event; HandleTouch already handles the finger, so
    // counting this one would press twice.
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.which != SDL_TOUCH_MOUSEID &&
        event.button.button == SDL_BUTTON_LEFT)
      PressAdvert(engine, CanvasPoint(engine, {event.button.x + 0.5f, event.button.y + 0.5f}));
    return;
  }
  if (event.type == SDL_MOUSEMOTION) {
    if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
    mouseAt_ = CanvasPoint(engine, {event.motion.x + 0.5f, event.motion.y + 0.5f});
    return ToGame(engine, PointerAction::Move, 0, mouseAt_);
  }
  if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  // Drops a change the game already knows of, such as the real release after LetGo has sent one.
  if (down == mouseDown_) return;
  mouseDown_ = down;
  // The last position is kept because LetGo needs a place for the release it makes up.
  mouseAt_ = CanvasPoint(engine, {event.button.x + 0.5f, event.button.y + 0.5f});
  ToGame(engine, down ? PointerAction::Down : PointerAction::Up, 0, mouseAt_);
}

// Pointer 0 is the mouse, so fingers get 1 up to kFingers - 1. A touch id such as 7001 takes the
// lowest free number, and -1 means that none is left.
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
    // A second press of a finger already down is ignored, so it cannot take a second pointer.
    if (known != fingers_.end()) return;
    const int pointer = PointerFor(touch.fingerId);
    if (pointer < 0) return;
    fingers_[touch.fingerId] = pointer;
    fingerAt_[touch.fingerId] = at;
    return ToGame(engine, PointerAction::Down, pointer, at);
  }
  // A finger that went down during an advert, found no free pointer or was let go by LetGo is
  // unknown here; it stays unheard until it is pressed anew.
  if (known == fingers_.end()) return;
  fingerAt_[touch.fingerId] = at;
  if (type == SDL_FINGERMOTION) return ToGame(engine, PointerAction::Move, known->second, at);
  ToGame(engine, PointerAction::Up, known->second, at);
  fingerAt_.erase(touch.fingerId);
  fingers_.erase(known);
}

void WindowHost::HandleKey(platform::Engine& engine, const SDL_KeyboardEvent& key) {
  // Only the first press counts; the repeats of a held key do not reach the game.
  if (key.repeat) return;
  const std::string name = SDL_GetKeyName(key.keysym.sym);
  if (name.empty()) return;
  const bool down = key.type == SDL_KEYDOWN;
  // Before the advert check, so that screenshots and the fullscreen toggle work while an advert
  // shows.
  if (HandleWindowKey(engine, key, name)) return;
  // An advert stops presses only; a release still goes through, so no key is left down in the
  // game.
  if (down && frontend_.advert().showing()) return;
  if (down) keysHeld_.insert(name);
  else keysHeld_.erase(name);
  KeyToGame(engine, name, down);
}

// The window's own keys: true when `name` was one.
bool WindowHost::HandleWindowKey(platform::Engine& engine, const SDL_KeyboardEvent& key, const std::string& name) {
  const bool down = key.type == SDL_KEYDOWN;
  if (name == kScreenshotKey) {
    if (down) SaveScreenshot(engine);
    return true;
  }
  const bool altEnter = (name == "Return" || name == "Keypad Enter") && (key.keysym.mod & KMOD_ALT) != 0;
  // Alt+Enter is taken on the press only. Its release goes on to the game, so a Return held since
  // before Alt went down is still released there.
  if (name == kFullscreenToggleKey || (altEnter && down)) {
    if (down) ToggleFullscreen();
    return true;
  }
  return false;
}

void WindowHost::ToggleFullscreen() {
  GameWindow& window = frontend_.window();
  window.SetFullscreen(!window.fullscreen());
  // Stores what the window reports after the switch rather than what was asked for.
  StoreFullscreen(window.fullscreen());
}

// ---- gamepads -------------------------------------------------------------------

void WindowHost::OpenPad(int deviceIndex) {
  // SDL announces a new pad by device index but its removal and its input by instance id, so pads
  // are kept under the instance id.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (pads_.count(id)) return;
  if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) pads_[id] = controller;
  else std::cerr << "kerbside: cannot open the gamepad " << deviceIndex << " (" << SDL_GetError() << ")\n";
}

void WindowHost::ClosePad(platform::Engine& engine, SDL_JoystickID pad) {
  auto known = pads_.find(pad);
  if (known == pads_.end()) return;
  SDL_GameControllerClose(known->second);
  pads_.erase(known);
  // What the pad held is let go; another pad still plugged in goes on from rest.
  LetGoOfPads(engine);
}

void WindowHost::HandlePadButton(platform::Engine& engine, const SDL_ControllerButtonEvent& button) {
  const std::string_view name = PadButtonName(button.button);
  if (name.empty() || !pads_.count(button.which)) return;
  const bool down = button.type == SDL_CONTROLLERBUTTONDOWN;
  if (down && frontend_.advert().showing()) return;
  const std::string key(name);
  // Held buttons are shared by all pads. If two pads hold A, the second press is dropped, the
  // first release lets A go and the second release is dropped. The release of a press swallowed by
  // an advert ends here too.
  if (down == (padButtonsHeld_.count(key) > 0)) return;
  if (down) padButtonsHeld_.insert(key);
  else padButtonsHeld_.erase(key);
  KeyToGame(engine, key, down);
}

void WindowHost::HandlePadAxis(platform::Engine& engine, const SDL_ControllerAxisEvent& axis) {
  float sign = 1;
  const std::string_view name = PadAxisName(axis.axis, sign);
  if (name.empty() || !pads_.count(axis.which)) return;
  // The axis runs from -32768 to 32767, so dividing by 32767 can pass -1 slightly; the clamp trims
  // that.
  const float raw = std::clamp(static_cast<float>(axis.value) / SDL_JOYSTICK_AXIS_MAX, -1.0f, 1.0f) * sign;
  // Rounding to hundredths lets AxisToGame drop tiny jitter as unchanged: 16384 gives 0.50002, so
  // 0.5.
  const float value = std::round(raw * 100) / 100;
  // During an advert only the return to rest passes, so a stick let go meanwhile does not stay
  // tilted in the game.
  if (frontend_.advert().showing() && value != 0) return;
  AxisToGame(engine, std::string(name), value);
}

void WindowHost::LetGoOfPads(platform::Engine& engine) {
  for (const std::string& name : padButtonsHeld_) KeyToGame(engine, name, false);
  padButtonsHeld_.clear();
  // Walks a copy, as AxisToGame writes to padAxes_ during the loop. Axes moved by a script are in
  // there too and also return to 0.
  for (const auto& [name, value] : std::map<std::string, float>(padAxes_))
    if (value != 0) AxisToGame(engine, name, 0);
}

void WindowHost::PressAdvert(platform::Engine& engine, platform::Vec2 at) {
  frontend_.advert().Press(at, Frontend::CanvasSize(engine));
}

// Sends the game a release for everything held and forgets it. Mouse and fingers are released
// where they were last seen. The real releases of the mouse, fingers and pad buttons that come
// later find nothing held and are dropped.
void WindowHost::LetGo(platform::Engine& engine) {
  for (const std::string& name : keysHeld_) KeyToGame(engine, name, false);
  keysHeld_.clear();
  LetGoOfPads(engine);
  if (mouseDown_) ToGame(engine, PointerAction::Up, 0, mouseAt_);
  mouseDown_ = false;
  for (const auto& [finger, pointer] : fingers_) ToGame(engine, PointerAction::Up, pointer, fingerAt_[finger]);
  fingers_.clear();
  fingerAt_.clear();
}

void WindowHost::ToGame(platform::Engine& engine, PointerAction action, int finger, platform::Vec2 at) {
  if (recorder_) recorder_->Pointer(action, finger, at);
  // The base class is named on purpose: WindowHost's own Pointer would queue a window event, which
  // would end up here again.
  runner::ScenarioHost::Pointer(engine, action, finger, at);
}

void WindowHost::KeyToGame(platform::Engine& engine, const std::string& name, bool down) {
  if (recorder_) recorder_->Key(name, down);
  runner::ScenarioHost::Key(engine, name, down);
}

void WindowHost::AxisToGame(platform::Engine& engine, const std::string& name, float value) {
  auto heard = padAxes_.find(name);
  // An unchanged value is neither recorded nor passed on. The first value of an axis passes even
  // when it is 0.
  if (heard != padAxes_.end() && heard->second == value) return;
  padAxes_[name] = value;
  if (recorder_) recorder_->Axis(name, value);
  runner::ScenarioHost::Axis(engine, name, value);
}

// ---- watched scene files ---------------------------------------------------------

void WindowHost::FollowSceneFiles(platform::Engine& engine, double dt) {
  // The running scene is loaded again; the others are only checked, so a mistake in them shows
  // before the game gets there.
  for (const std::string& scene : watcher_->Changed(dt)) {
    if (scene == engine.sceneName()) ReloadScene(engine, scene, dt);
    else CheckScene(scene);
  }
}

void WindowHost::ReloadScene(platform::Engine& engine, const std::string& scene, double dt) {
  // Before the load, so that the releases reach the scene that saw the presses, and come before
  // the new scene in a recording.
  LetGo(engine);
  try {
    engine.LoadSceneNow(scene);
  } catch (const platform::ContentError& error) {
    // A broken file is shown as a notice and play goes on; the recording gets no scene step for
    // it.
    return Tell(scene, error.what());
  }
  Untell(scene);
  *messages_ << "kerbside: scenes/" << scene << ".json changed: " << scene << " loaded again" << std::endl;
  if (recorder_) recorder_->SceneLoaded(scene, dt);
}

void WindowHost::CheckScene(const std::string& scene) {
  try {
    watcher_->content().CheckScene(scene);
  } catch (const platform::ContentError& error) {
    return Tell(scene, error.what());
  }
  Untell(scene);
}

void WindowHost::Tell(const std::string& scene, const std::string& problem) {
  // There is one notice at a time, and a newer problem replaces it; the scene is remembered for
  // Untell.
  noticeScene_ = scene;
  frontend_.ShowNotice(problem);
  *messages_ << "kerbside: " << problem << std::endl;
}

void WindowHost::Untell(const std::string& scene) {
  // Only the scene whose problem is on show may clear it: if B's notice replaced A's, mending A
  // leaves B's standing.
  if (noticeScene_ != scene) return;
  noticeScene_.clear();
  frontend_.ShowNotice("");
}

// A person's screenshot that cannot be saved is told, and the play goes on.
void WindowHost::SaveScreenshot(platform::Engine& engine) {
  try {
    // Only a ScreenshotError is caught here; the script's Screenshot step lets it pass to its
    // caller instead.
    frontend_.SaveFrame(engine, NextScreenshotFile());
  } catch (const runner::ScreenshotError& error) {
    std::cerr << "kerbside: " << error.what() << std::endl;
  }
}

std::filesystem::path WindowHost::NextScreenshotFile() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path file = screenshotFolder_ / ("kerbside-" + std::string(stamp) + ".png");
  // The stamp counts whole seconds, so a second picture within the same second gets "-2", a third
  // "-3", and no existing file is overwritten.
  for (int n = 2; std::filesystem::exists(file); ++n)
    file = screenshotFolder_ / ("kerbside-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  return file;
}

}  // namespace window
