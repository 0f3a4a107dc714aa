#include "scenario_hooks.h"

#include <string>

#include "platform/ads/ad_sdk.h"
#include "platform/engine.h"

namespace runner {

namespace {

// "ads init ok/fail", "ads fill yes/no", "ads show watched/skipped/failed":
// what the simulated advertising SDK answers from then on.
bool RunAdsStep(const Step& step) {
  platform::AdSdk& sdk = platform::AdSdk::Instance();
  const std::string& choice = step.args.empty() ? std::string() : step.args[0].text;
  if (step.verb == "ads init") {
    sdk.SetInitOutcome(choice == "ok");
    return true;
  }
  if (step.verb == "ads fill") {
    sdk.SetFill(choice == "yes");
    return true;
  }
  if (step.verb == "ads show") {
    if (choice == "watched") sdk.SetShowOutcome(platform::ShowOutcome::Watched);
    else if (choice == "skipped") sdk.SetShowOutcome(platform::ShowOutcome::Skipped);
    else sdk.SetShowOutcome(platform::ShowOutcome::Failed);
    return true;
  }
  return false;
}

}  // namespace

void StartGameServices(platform::Engine&) { platform::AdSdk::Instance().Reset(); }

// No SDK answer may reach the game once the engine goes away.
void StopGameServices(platform::Engine&) { platform::AdSdk::Instance().Reset(); }

// The SDK's clock runs with the frames, and every answer due by then arrives
// before the frame, so a script plays out the same on any machine.
void BeforeFrame(platform::Engine&, double realDt) {
  platform::AdSdk& sdk = platform::AdSdk::Instance();
  sdk.AdvanceClock(realDt);
  sdk.DeliverDue();
}

bool RunGameStep(platform::Engine&, const Step& step) { return RunAdsStep(step); }

}  // namespace runner
