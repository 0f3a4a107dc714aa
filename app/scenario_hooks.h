#pragma once
// What the headless runner needs of the game's own subsystems: the steps
// that belong to a subsystem (fuel, adverts), and the services that run
// beside the frames (the simulated advertising SDK's clock).

#include <string>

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
// Runs before every frame with that frame's real frame time.
void BeforeFrame(platform::Engine& engine, double realDt);
// Carries out a subsystem's step; false when the step is not one of them.
bool RunGameStep(platform::Engine& engine, const Step& step);

}  // namespace runner
