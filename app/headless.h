#pragma once
// The headless runner: plays a scenario script (or a number of frames of one
// scene) at a fixed frame time and reports the outcome as an exit code.
//   0  done, and every expect held
//   1  an expect failed: its line, the step and the value seen are printed
//   2  bad input: a file missing, a scene or script malformed

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/core/math.h"

namespace platform {
class Engine;
}

namespace runner {

struct RunOptions {
  std::filesystem::path content = "content";
  std::filesystem::path prefs;
  // The default store's folder is made when it is missing; a store the user
  // named must be in a folder that is there.
  bool makePrefsFolder = true;
  std::optional<std::filesystem::path> script;
  std::optional<std::string> scene;
  double dt = 1.0 / 60;
  std::optional<long> frames;
  std::optional<std::filesystem::path> screenshotDir;
  // Without one (and without a `seed` step), the generator's own seed from
  // the wall clock is printed to the error stream.
  std::optional<uint64_t> seed;
  // Without --scene and --script, start at the content's first scene (play)
  // instead of asking for one (run).
  bool firstSceneByDefault = false;
  // Tell on the output what a player would notice as the run goes, a line
  // each with the runner's time: the scene entered, and the game's news
  // (money, fuel and the mission clock, see GameNews in scenario_hooks.h).
  bool narrate = false;
};

// What the steps of a script do to the game, and how its frames run. The
// headless runner works the engine directly; the desktop window turns input
// steps into window events, draws every frame and saves its own picture.
class ScenarioHost {
 public:
  enum class PointerAction { Down, Move, Up };

  virtual ~ScenarioHost() = default;
  // One frame of `dt` seconds of real frame time: the services' clock and
  // the wall clock move on by it, then the engine's frame runs.
  virtual void Frame(platform::Engine& engine, double dt);
  // Reaches the game in the next frame; `screen` is in interface units.
  virtual void Pointer(platform::Engine& engine, PointerAction action, int finger, platform::Vec2 screen);
  virtual void Key(platform::Engine& engine, const std::string& name, bool down);
  // A gamepad axis (platform/ui/gamepad.h) moved to `value`; seen from the next frame on.
  virtual void Axis(platform::Engine& engine, const std::string& name, float value);
  // A picture of the current frame.
  virtual void Screenshot(platform::Engine& engine, const std::filesystem::path& file);
  // Runs when there is no script, once the first scene has loaded and its
  // --frames have run: the window plays on until it is closed; the headless
  // runner has nothing more to play.
  virtual void PlayOn(platform::Engine&) {}
  // Runs once the engine, the store, the clock and the seed are ready, before
  // the first step or scene.
  virtual void Starting(platform::Engine&) {}
};

int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);
// One `expect` step, checked between frames by a host that runs its own
// frames (the browser page's test hook): "" when it holds, otherwise what
// was seen, or what is wrong with the line.
std::string RunExpectNow(platform::Engine& engine, ScenarioHost& host, const std::string& line);
// The same run with another host: boots the game as RunHeadless does, plays
// the script or the scene through `host` and exits with the runner's codes.
int RunScenario(const RunOptions& options, ScenarioHost& host, std::ostream& out, std::ostream& err);

}  // namespace runner
