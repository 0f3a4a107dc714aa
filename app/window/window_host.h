#pragma once
// Plays the game in the window: window events become the engine's input,
// and every frame is drawn and shown.
// Input:
// - The mouse is finger 0: the left button presses, moving while it is held
//   drags, letting go releases, at the window point mapped through the
//   letterbox into interface units (y up). Touches are fingers 1 to 9, each
//   keeping its number while it is down; the mouse events a touch screen
//   makes up besides are left out.
// - A key reaches the game's input under its SDL name, down and up; a key
//   held until it repeats is still one press. F12 saves the frame into the
//   screenshot folder as kerbside-YYYYMMDD-HHMMSS.png (-2, -3, ... for more
//   in the same second) and does not reach the game.
// - F11 and Alt+Enter switch between the window and full screen, keeping
//   the choice (display_mode.h); neither reaches the game.
// - Gamepads, through SDL's game controller API: every controller plugged
//   in, before play or during it, is opened, and one pulled out is let go.
//   Its buttons reach the game's input as keys ("Pad A", ... see
//   platform/ui/gamepad.h) as the keyboard's do; the left stick and the
//   triggers as axes, to the hundredth, each change once. The right stick
//   is not used.
// - When the window loses the keyboard, the keys held, the pad's buttons and
//   axes and the mouse are let go, so nothing stays pressed while the player
//   is elsewhere.
// Adverts: without a script, the advertising SDK's adverts are shown to the
// player on the frontend's advert screen, and the player decides how they
// end (a script keeps its `ads show` outcomes). While one is shown it takes
// the mouse and the touches (only its close button answers), no key but F12
// reaches the game, and what was held when it came up is let go.
// Sound: what the engine plays is heard (see SoundPlayer), from the
// content's audio/ folder.
// Frames:
// - Without a script, the engine runs on real frame time, on the system's
//   clock, at the display's rate; closing the window, SIGTERM or the game
//   asking to quit ends play.
// - With a script, frames run at the runner's frame time and are shown at
//   that pace; input steps are pushed as window events and go the way the
//   mouse and the keys go. Closing the window stops the script: the step
//   that was running fails with "the window was closed" (exit 2).
// - Frame times come from a FrameTimer at the display's period.
// Recording (Record): everything that reaches the game goes to the recorder
// as well, in the order it reaches the engine. The play then keeps the
// runner's manual clock, started on a whole millisecond and moved on by the
// frame times, and its frames run as the runner's do, so that the replay
// reads the same clock. Input that comes while the first scene's frame runs
// waits for the next frame, since a replay's `scene` step runs that frame
// at once. Web requests are held: their answers come from the network, and
// between two frames those that have come are let through in the order the
// requests were made, each told to the recorder, so that the replay gives
// the same answer before the same frame. Ending play (the window closed,
// SIGTERM, the game quitting) writes the last checks.
// Watching (Watch): when the current scene's file changes, the scene is
// loaded again from it between two frames, as a scene load does (what is
// held is let go first; the store and the services keep their state); a
// file that fails to load leaves the scene as it was, and its message is
// shown over the picture and written to `messages`. Another listed scene's
// changed file is checked, so that its mistakes show at once too. A notice
// goes when the file it is about loads or checks cleanly.

#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include "headless.h"
#include "window/advert_screen.h"
#include "window/frame_timer.h"
#include "window/game_window.h"
#include "window/sound_player.h"

namespace window {

class Frontend;
class Recorder;
class SceneWatcher;

class WindowHost : public runner::ScenarioHost {
 public:
  static constexpr int kFingers = 10;  // pointer 0 is the mouse

  WindowHost(Frontend& frontend, std::filesystem::path screenshotFolder);
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Starts in full screen, whatever the store says (play --fullscreen).
  void StartFullscreen() { startFullscreen_ = true; }
  // The gamepads open now.
  int gamepads() const { return static_cast<int>(pads_.size()); }

  void Frame(platform::Engine& engine, double dt) override;
  void Pointer(platform::Engine& engine, PointerAction action, int finger, platform::Vec2 screen) override;
  void Key(platform::Engine& engine, const std::string& name, bool down) override;
  void Axis(platform::Engine& engine, const std::string& name, float value) override;
  void Screenshot(platform::Engine& engine, const std::filesystem::path& file) override;
  void PlayOn(platform::Engine& engine) override;
  // PlayOn in three pieces, for a loop that someone else drives (the
  // browser's): PlayFrame handles the events and runs and shows one frame,
  // false once play has ended (nothing ran then).
  void BeginPlay(platform::Engine& engine);
  bool PlayFrame(platform::Engine& engine);
  void EndPlay(platform::Engine& engine);
  void Starting(platform::Engine& engine) override;

  // Both live as long as the host plays.
  void Record(Recorder& recorder) { recorder_ = &recorder; }
  void Watch(SceneWatcher& watcher, std::ostream& messages) {
    watcher_ = &watcher;
    messages_ = &messages;
  }

  bool closed() const { return closed_; }

 private:
  // What runs beside every frame, before it: the advert and the sound.
  void PrepareFrame(platform::Engine& engine, double dt);
  void ReleaseWebAnswers();
  void HandleEvents(platform::Engine& engine);
  void Handle(platform::Engine& engine, const SDL_Event& event);
  void HandleMouse(platform::Engine& engine, const SDL_Event& event);
  void HandleTouch(platform::Engine& engine, const SDL_TouchFingerEvent& touch, Uint32 type);
  void HandleKey(platform::Engine& engine, const SDL_KeyboardEvent& key);
  bool HandleWindowKey(platform::Engine& engine, const SDL_KeyboardEvent& key, const std::string& name);
  void ToggleFullscreen();
  void OpenPad(int deviceIndex);
  void ClosePad(platform::Engine& engine, SDL_JoystickID pad);
  void HandlePadButton(platform::Engine& engine, const SDL_ControllerButtonEvent& button);
  void HandlePadAxis(platform::Engine& engine, const SDL_ControllerAxisEvent& axis);
  void LetGoOfPads(platform::Engine& engine);
  void PressAdvert(platform::Engine& engine, platform::Vec2 at);
  void LetGo(platform::Engine& engine);
  // Everything the window hands the game goes through these two.
  void ToGame(platform::Engine& engine, PointerAction action, int finger, platform::Vec2 at);
  void KeyToGame(platform::Engine& engine, const std::string& name, bool down);
  void AxisToGame(platform::Engine& engine, const std::string& name, float value);
  void FollowSceneFiles(platform::Engine& engine, double dt);
  void ReloadScene(platform::Engine& engine, const std::string& scene, double dt);
  void CheckScene(const std::string& scene);
  void Tell(const std::string& scene, const std::string& problem);
  void Untell(const std::string& scene);
  void Show(platform::Engine& engine);
  platform::Vec2 CanvasPoint(platform::Engine& engine, platform::Vec2 windowPoint) const;
  int PointerFor(SDL_FingerID finger);
  void SaveScreenshot(platform::Engine& engine);
  std::filesystem::path NextScreenshotFile() const;

  Frontend& frontend_;
  std::filesystem::path screenshotFolder_;
  SoundPlayer sound_;
  FramePacer scriptPacer_{1.0 / 60};
  std::optional<AdvertPresenter> adverts_;  // while a person plays
  std::optional<FrameTimer> times_;
  bool closed_ = false;
  bool mouseDown_ = false;
  platform::Vec2 mouseAt_;
  std::map<SDL_FingerID, int> fingers_;  // finger -> pointer
  std::map<SDL_FingerID, platform::Vec2> fingerAt_;
  std::set<std::string> keysHeld_;
  bool startFullscreen_ = false;
  bool padsStarted_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  std::set<std::string> padButtonsHeld_;
  std::map<std::string, float> padAxes_;  // as the game last heard them
  Recorder* recorder_ = nullptr;
  bool firstSceneRecorded_ = false;
  SceneWatcher* watcher_ = nullptr;
  std::ostream* messages_ = nullptr;
  std::string noticeScene_;  // the scene whose problem is shown
};

}  // namespace window
