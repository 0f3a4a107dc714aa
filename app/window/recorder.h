#pragma once
// Writes a person's play as a scenario script that `kerbside run` replays
// frame for frame on a fresh store, every check holding:
// - a comment header, then `seed N`, `clock at TIME` (the game's UTC clock,
//   which then moves on by the frame times), every key the store held as
//   `pref int|str`, `dt S` and `scene NAME`: the first scene, whose step runs
//   the first frame;
// - the input as it reached the engine, each event as the step that makes it
//   in the same frame without running one (`down at X Y [finger N]`,
//   `move at`, `up at` in interface units, `press NAME`, `release NAME`,
//   `axis NAME VALUE` for a gamepad's stick or trigger),
//   `frames N` between them and `dt S` where the frame time changes;
// - `ads end watched|skipped` where the player let an advert run out or
//   closed it, `web answer ok|fail` where the game was let see a web
//   request's answer (success, or any error: the replay gives the outcome,
//   not the body), `scene NAME` where a watched scene was loaded again;
// - after every second of play, the checks a tester would look at: the
//   scene, the money when the store holds it, the tank once the game has
//   read it, and the player car's position while there is one; at the end
//   the same checks and every stored key that changed, but those the window
//   keeps for itself ("Fullscreen"), which a replay without a window does
//   not write.
// Numbers are written so that they read back as the same numbers. Lines go
// to the file as they are made; Finish (or the destructor, without the last
// checks) closes it.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>

#include "headless.h"
#include "platform/ads/ad_sdk.h"
#include "platform/core/math.h"

namespace window {

// The recording's file cannot be written.
class RecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Recorder {
 public:
  using PointerAction = runner::ScenarioHost::PointerAction;

  static constexpr double kSecondsBetweenChecks = 1;

  // Opens (and empties) the file; throws RecordError when it cannot. Begin,
  // FrameRan and Finish throw RecordError when what they wrote could not be
  // written.
  explicit Recorder(std::filesystem::path file);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Before the first scene: the seed, the clock and the store as they are.
  void Begin(platform::Engine& engine);
  // The scene just loaded, before the frame of `frameTime` its step runs.
  void SceneLoaded(const std::string& name, double frameTime);
  void Pointer(PointerAction action, int finger, platform::Vec2 at);
  void Key(const std::string& name, bool down);
  void Axis(const std::string& name, float value);
  void AdvertEnded(platform::ShowOutcome outcome);
  void WebAnswered(bool succeeded);
  // After each frame, with the time it ran.
  void FrameRan(platform::Engine& engine, double frameTime);
  // The last checks, and the file closed.
  void Finish(platform::Engine& engine);

 private:
  using Stored = std::variant<int32_t, std::string>;

  void Line(const std::string& step);
  void FlushFrames();
  void CheckWritten();
  void SetFrameTime(double frameTime);
  void WriteChecks(platform::Engine& engine, const std::string& heading);
  void WriteChangedKeys();
  static std::map<std::string, Stored> StoredKeys();

  std::filesystem::path file_;
  std::ofstream out_;
  std::map<std::string, Stored> storedAtStart_;
  double frameTime_ = 0;  // none written yet
  long pendingFrames_ = 0;
  bool sceneFrameNext_ = false;
  double playedSeconds_ = 0;
  double secondsSinceChecks_ = 0;
};

}  // namespace window
