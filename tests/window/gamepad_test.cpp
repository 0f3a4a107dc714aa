// A gamepad in the real window (under Xvfb in `make test`), as SDL's virtual
// joystick: plugged in while the game runs, its trigger speeds the car up,
// its stick turns it, pulling it out lets go, plugging it in again is picked
// up and Start pauses; the menu crossed with the D-pad and A alone. And full
// screen: F11 and Alt+Enter switch, the store keeps the choice.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#include "headless.h"
#include "platform/data/prefs_store.h"
#include "platform/engine/engine.h"
#include "platform/ui/gamepad.h"
#include "platform/ui/input.h"
#include "platform/ui/navigation.h"
#include "window/frontend.h"
#include "window/window_host.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = KB_SOURCE_DIR;

// SDL's virtual game controller, its buttons and axes in SDL's own order.
class VirtualPad {
 public:
  void PlugIn() {
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index_, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(index_);
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
  }
  void PullOut() {
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(index_);
  }
  void Axis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, axis, value); }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  ~VirtualPad() {
    if (joystick_) PullOut();
  }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

// The window host, with something done to the pad before given frames, and
// what the game heard of the pad frame by frame, to tell when a test fails.
class PadHost : public window::WindowHost {
 public:
  using WindowHost::WindowHost;
  std::map<long, std::function<void()>> before;
  std::string heard;

  void Frame(platform::Engine& engine, double dt) override {
    if (auto step = before.find(frame_); step != before.end()) step->second();
    ++frame_;
    WindowHost::Frame(engine, dt);
    const platform::GameObject* focus = engine.navigation().focused();
    heard += "frame " + std::to_string(frame_) + ": " + std::to_string(gamepads()) + " pad(s),";
    for (std::string_view button : platform::pad::kButtons)
      if (engine.input().GetKey(button)) heard += " " + std::string(button);
    heard += ", focus " + (focus ? focus->name() : std::string("-")) + ", scene " + engine.sceneName() + "\n";
  }

 private:
  long frame_ = 0;
};

class Gamepad : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // SDL drops a pad's events while no window has the keyboard, and a
    // window on a busy virtual display may get it late.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    folder_ = fs::temp_directory_path() / ("kerbside-pad-" + std::to_string(::getpid()) + "-" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The virtual pad needs SDL's joysticks before the host opens its own.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  void TearDown() override {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    fs::remove_all(folder_);
  }

  int Play(window::WindowHost& host, const std::string& script) {
    const fs::path file = folder_ / "script.txt";
    std::ofstream(file) << script;
    runner::RunOptions options;
    options.content = kSource / "content";
    options.prefs = folder_ / "prefs.db";
    options.script = file;
    options.screenshotDir = folder_;
    options.seed = 1;
    return runner::RunScenario(options, host, out_, err_);
  }

  fs::path folder_;
  std::ostringstream out_, err_;
};

TEST_F(Gamepad, ThePadDrivesFreeRideAndIsPickedUpWhenPluggedInAgain) {
  window::Frontend frontend({1280, 720}, kSource / "content");
  PadHost host(frontend, folder_);
  VirtualPad pad;
  host.before[5] = [&] { pad.PlugIn(); };
  host.before[15] = [&] { pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX); };
  host.before[100] = [&] { pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX); };
  host.before[125] = [&] { pad.PullOut(); };
  host.before[140] = [&] { pad.PlugIn(); };
  host.before[145] = [&] { pad.Button(SDL_CONTROLLER_BUTTON_START, true); };
  host.before[147] = [&] { pad.Button(SDL_CONTROLLER_BUTTON_START, false); };
  const std::string script =
      "scene freeride\n"
      "frames 99\n"
      "expect field /Canvas/Controls#MobileButtons.gasInput == 1\n"
      "expect field /Cars/Car0#VehicleController.speedKmh > 10\n"
      "frames 10\n"
      "expect field /Canvas/Controls#MobileButtons.rightInput == 1\n"
      // Less than a full turn of the wheels at speed, as with the arrows.
      "expect field /Cars/Car0#VehicleController.steerInput > 0.35\n"
      "expect field /Cars/Car0#VehicleController.steerInput < 1\n"
      "frames 20\n"
      "expect field /Canvas/Controls#MobileButtons.gasInput == 0\n"
      "expect field /Canvas/Controls#MobileButtons.rightInput == 0\n"
      "frames 20\n"
      "expect active /Canvas/PauseMenu\n"
      "expect timescale < 0.001\n";
  ASSERT_EQ(Play(host, script), 0) << out_.str() << err_.str() << host.heard;
  EXPECT_EQ(host.gamepads(), 1);
}

TEST_F(Gamepad, TheMenuIsCrossedWithTheDPadAndAAlone) {
  window::Frontend frontend({1280, 720}, kSource / "content");
  PadHost host(frontend, folder_);
  VirtualPad pad;
  host.before[1] = [&] { pad.PlugIn(); };
  // Down shows the focus on Play, Down again moves it to free ride, A presses.
  long at = 10;
  for (SDL_GameControllerButton button :
       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A}) {
    host.before[at] = [&pad, button] { pad.Button(button, true); };
    host.before[at + 3] = [&pad, button] { pad.Button(button, false); };
    at += 8;
  }
  const std::string script =
      "scene menu\n"
      "frames 18\n"
      "screenshot focus\n"
      "frames 30\n"
      "expect scene freeride\n";
  ASSERT_EQ(Play(host, script), 0) << out_.str() << err_.str() << host.heard;
  EXPECT_TRUE(fs::exists(folder_ / "focus.png"));
}

// A window manager on the virtual display for as long as it lives: full
// screen is the window manager's to give (without one, X keeps the window
// as it is).
class WindowManager {
 public:
  WindowManager() {
    const std::string program = KB_WINDOW_MANAGER;
    if (program.empty()) return;
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("-use_titlebar"), const_cast<char*>("no"),
                    nullptr};
    if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, environ) != 0) pid_ = 0;
    if (pid_) usleep(300000);  // until it manages the screen
  }
  ~WindowManager() {
    if (!pid_) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool running() const { return pid_ != 0; }

 private:
  pid_t pid_ = 0;
};

TEST_F(Gamepad, F11AndAltEnterSwitchToFullScreenAndTheStoreKeepsIt) {
  WindowManager manager;
  window::Frontend frontend({1280, 720}, kSource / "content");
  PadHost host(frontend, folder_);
  window::WindowSize seen;
  host.before[5] = [&] { seen = frontend.window().size(); };
  host.before[8] = [&] {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = frontend.window().id();
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_RETURN;
    event.key.keysym.scancode = SDL_SCANCODE_RETURN;
    event.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&event);
  };
  const std::string script =
      "scene menu\n"
      "key down F11\n"
      "key up F11\n"
      "frames 4\n"
      "expect pref Fullscreen == 1\n"
      "screenshot full\n"
      "frames 4\n"
      "expect pref Fullscreen == 0\n"
      "expect nopref F11\n";
  ASSERT_EQ(Play(host, script), 0) << out_.str() << err_.str();
  // Full screen is the whole screen of the virtual display (xvfb-run's
  // 1280x1024): the 1280x720 picture between bars of 152 rows.
  EXPECT_EQ(seen.height, 1024);
  EXPECT_FALSE(frontend.window().fullscreen());
  if (!manager.running()) GTEST_SKIP() << "no window manager (matchbox-window-manager) to give the screen";
  SDL_Surface* read = IMG_Load((folder_ / "full.png").c_str());
  ASSERT_NE(read, nullptr) << IMG_GetError();
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(read);
  ASSERT_EQ(shot->w, 1280);
  ASSERT_EQ(shot->h, 1024);
  auto brightness = [shot](int x, int y) {
    const auto* p = static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch + x * 3;
    return p[0] + p[1] + p[2];
  };
  for (int y : {10, 140, 885, 1015}) EXPECT_EQ(brightness(640, y), 0) << "row " << y;
  for (int y : {170, 500, 860}) EXPECT_GT(brightness(20, y), 20) << "row " << y;
  SDL_FreeSurface(shot);
}

}  // namespace
