#pragma once
// What the headless runner needs of the game's own subsystems: the steps
// that belong to a subsystem (fuel, adverts), and the services that run
// beside the frames (the simulated advertising SDK's clock).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scenario.h"

namespace platform {
class Engine;
}

namespace runner {

// An expect that did not hold; `seen` is what was there instead.
struct ExpectFailed {
  std::string seen;
};

// A step that cannot be carried out (a path that finds nothing, say): bad input.
struct StepError {
  std::string problem;
};

void StartGameServices(platform::Engine& engine);
void StopGameServices(platform::Engine& engine);
// From now on an advert the game shows stays on the screen until an
// `ads end watched|skipped` step ends it, as the player of a recording did;
// until StopGameServices.
void HoldAdverts();
// From now on no web request goes to the network, and each one waits unseen
// until a `web answer ok|fail` step answers the oldest, as the recorded play
// was answered; until StopGameServices. A `web ok|fail` step changes
// nothing of that.
void HoldWebAnswers();
// Runs before every frame with that frame's real frame time: the advertising
// SDK's answers due by then arrive, and the engine is covered while an
// advert is on the screen.
void BeforeFrame(platform::Engine& engine, double realDt);
// Carries out a subsystem's step; false when the step is not one of them.
bool RunGameStep(platform::Engine& engine, const Step& step);

// The game's part of a narrated run: what changed since the last look, as
// lines a player would understand, oldest first.
// - "money N" when the amount the store holds under "money" changes (also
//   the first time it is seen there);
// - "fuel below 3/4", "fuel below 1/2", "fuel below 1/4" as the tank falls
//   past a quarter, "fuel empty" when it runs dry; "fuel above 1/4" and so on
//   as it fills past one, "fuel full" when it is full again;
// - "clock started at 35.00" when the mission clock starts, "clock stopped
//   with 12.85 s left" when it stops before the end (a mission won) and
//   "clock ran out" when it reaches 0.
// The tank is read without filling it the way the game's first read does,
// so looking changes nothing; before the game has read it, it counts as the
// full tank every run starts with.
class GameNews {
 public:
  std::vector<std::string> Take(const platform::Engine& engine);

 private:
  void MoneyNews(std::vector<std::string>& lines);
  void FuelNews(std::vector<std::string>& lines);
  void ClockNews(const platform::Engine& engine, std::vector<std::string>& lines);

  std::optional<int32_t> money_;
  float fuel_ = 1;
  bool clockRunning_ = false;
};

}  // namespace runner
