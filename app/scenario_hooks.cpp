#include "scenario_hooks.h"

#include "platform/engine.h"

namespace runner {

void StartGameServices(platform::Engine&) {}
void StopGameServices(platform::Engine&) {}
void BeforeFrame(platform::Engine&, double) {}
bool RunGameStep(platform::Engine&, const Step&) { return false; }

}  // namespace runner
