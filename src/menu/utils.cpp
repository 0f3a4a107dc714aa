/*
 * Passes interface messages on to the engine, the clock, the audio and the address opener, keeping
 * no state of its own.
 */
#include "menu/utils.h"

#include "platform/audio/audio.h"
#include "platform/core/fields.h"
#include "platform/services/desktop.h"
#include "platform/engine/engine.h"

namespace game {

void Utils::Describe(platform::TypeBuilder<Utils>& t) {
  t.SceneMessage("LoadScene", &Utils::LoadScene);
  t.Message("OpenUrl", &Utils::OpenUrl);
  t.Message("OnPause", &Utils::OnPause);
  t.Message("RestartScene", &Utils::RestartScene);
}

void Utils::LoadScene(std::string scene) { engine().LoadScene(std::move(scene)); }

void Utils::OpenUrl(std::string url) { platform::OpenUrl(url); }

void Utils::OnPause(bool pause) {
  // Sets the scale outright without counting or remembering: after two pauses one resume gives 1,
  // whatever the scale was before.
  world().time().SetTimeScale(pause ? kFrozenTimeScale : 1);
  engine().audio().SetPaused(pause);
}

void Utils::RestartScene() { engine().LoadScene(engine().sceneName()); }

}  // namespace game
