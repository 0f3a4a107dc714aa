/*
 * Runs a drivable scene around one drive controller. Creation chooses the car and fills
 * carController and curCar, the first frame sets time running and applies the damage choice, and
 * every frame then reads the pause keys, feeds the controls and counts towards the next speed
 * readout. FindCarController sets both car references together, so a method that has checked
 * carController may use curCar as well. Pausing, restarting and leaving for the menu all go
 * through Freeze and Resume, the two places here that touch the time scale and the audio.
 */
#include "scenes/game_controller2.h"

#include <cmath>

#include "controls/damage_parts.h"
#include "controls/horn.h"
#include "controls/mobile_buttons.h"
#include "controls/toggle_car_damage.h"
#include "platform/audio/audio.h"
#include "platform/core/fields.h"
#include "platform/ui/gamepad.h"
#include "platform/ui/input.h"
#include "platform/physics/physics.h"
#include "platform/data/prefs_store.h"
#include "platform/vehicle/vehicle_settings.h"
#include "scenes/gui_controller2.h"
#include "platform/engine/engine.h"

namespace game {

namespace {

// At this scale one real second moves game time on by a billionth of a second.
constexpr float kFrozenTimeScale = 1e-9f;
// Counted in frames, not in time: at 60 frames a second the readout changes ten times a second.
constexpr int kFramesPerSpeedReadout = 6;
// One metre a second is 3600 metres an hour, so 10 m/s reads as 36.
constexpr float kMetresPerSecondToKmh = 3.6f;

// The speed as the HUD shows it: a whole number, rounded half away from zero.
std::string FormatSpeed(float kmh) { return std::to_string(std::lround(kmh)); }

}  // namespace

void GameController2::Describe(platform::TypeBuilder<GameController2>& t) {
  t.SceneName("loadingScene", &GameController2::loadingScene);
  t.SceneName("menuScene", &GameController2::menuScene);
  t.Setting("mobileButtons", &GameController2::mobileButtons);
  t.Setting("cars", &GameController2::cars);
  t.Setting("startPoint", &GameController2::startPoint);
  t.Readable("carController", &GameController2::carController);
  t.Readable("guiCtrl", &GameController2::guiCtrl);
  t.Readable("isPause", &GameController2::isPause);
  t.Readable("curCar", &GameController2::curCar);
  t.Readable("horn", &GameController2::horn);
  t.Readable("showSpeedCounter", &GameController2::showSpeedCounter);
  // MiniMap sends a message of this name to the object tagged MAIN, so the string has to stay the
  // same on both sides.
  t.Message("SetPause", &GameController2::SetPause);
  t.Message("PauseTime", &GameController2::PauseTime);
  t.Message("UnpauseTime", &GameController2::UnpauseTime);
  t.Message("OnBtnRestart", &GameController2::OnBtnRestart);
  t.Message("OnBtnMenu", &GameController2::OnBtnMenu);
  t.Message("ResetCar", &GameController2::ResetCar);
  t.Message("GetPlayerCar", &GameController2::GetPlayerCar);
  t.Message("OnBtnEmergency", &GameController2::OnBtnEmergency);
  t.Message("OnBtnLeftLight", &GameController2::OnBtnLeftLight);
  t.Message("OnBtnRightLight", &GameController2::OnBtnRightLight);
  t.Message("OnBtnFrontLight", &GameController2::OnBtnFrontLight);
  t.Message("OnBtnHorn", &GameController2::OnBtnHorn);
  t.Message("OnBtnHornUp", &GameController2::OnBtnHornUp);
  t.Message("CalcSpeed", &GameController2::CalcSpeed);
  t.Message("SetCarDamage", &GameController2::SetCarDamage);
}

void GameController2::OnCreated() {
  // Set before LoadCar switches the car on, so whatever wakes with the car already finds the
  // mobile type.
  platform::VehicleSettings::Current().controllerType = platform::VehicleControllerType::Mobile;
  // The HUD is looked up on this same object. Without one, pausing still freezes the game, but no
  // menu or speed is shown.
  guiCtrl = GetComponent<GuiController2>();
  // LoadCar gives null when the list is empty or the chosen slot is; the search then covers the
  // scene instead of one car.
  FindCarController(LoadCar());
}

void GameController2::OnFirstFrame() {
  // The scene starts running even if it was entered with time frozen or audio paused.
  Resume();
  // Objects placed after this one in the scene were not yet active when it
  // was created, so a car among them is only found now.
  if (!carController && cars.empty()) FindCarController(nullptr);
  // Every component of the chosen car is awake by now to hear the damage choice.
  SetCarDamage(ToggleCarDamage::StoredCarDamage());
}

void GameController2::OnFrame() {
  // The pad's Start pauses and resumes as the back key does.
  if (engine().input().GetKeyDown("Escape") || engine().input().GetKeyDown(platform::pad::kStart)) SetPause();
  FeedControls();
  CalcSpeed();
}

// The listed cars all go off before the chosen one goes on, so one of them at most is active
// afterwards, whatever the scene had switched on.
platform::GameObject* GameController2::LoadCar() {
  if (cars.empty()) return nullptr;
  // With nothing stored this reads 0, the first car. With three cars, a stored 7 also ends up as
  // 0.
  int index = platform::PrefsStore::Current().ReadInt("SelectedCarIndex", 0);
  // The garage stores only indexes of its own list, which has this order; an
  // index from elsewhere falls back to the first car rather than to none.
  if (index < 0 || static_cast<size_t>(index) >= cars.size()) index = 0;
  for (const auto& car : cars)
    if (car) car->SetActive(false);
  platform::GameObject* car = cars[static_cast<size_t>(index)].get();
  if (!car) return nullptr;
  car->SetActive(true);
  // Without a start point the car stays where the scene placed it.
  if (startPoint) car->transform().SetPositionAndRotation(startPoint->position(), startPoint->rotation());
  return car;
}

void GameController2::FindCarController(platform::GameObject* chosenCar) {
  // The chosen car may lie in a part of the scene not yet switched on, so
  // it is searched whatever its state.
  carController = chosenCar ? chosenCar->GetComponentInChildren<platform::VehicleController>(true)
                            : world().FindObjectOfType<platform::VehicleController>();
  // Cleared first, so a search that finds nothing cannot leave the previous car behind.
  curCar = nullptr;
  // curCar is the transform that carries the drive controller, which may lie below the object
  // listed in `cars`. ResetCar, GetPlayerCar and the speed readout all work on that transform's
  // object.
  if (carController)
    curCar = platform::Ref<platform::Transform>(&carController->transform(), carController->gameObject().handle());
}

void GameController2::FeedControls() {
  if (carController && mobileButtons) mobileButtons->ApplyTo(*carController);
}

// A toggle: the same call opens and closes the menu, so a caller that wants one particular state
// has to know the present one first.
void GameController2::SetPause() {
  isPause = !isPause;
  if (guiCtrl) guiCtrl->Pause(isPause);
  if (isPause) Freeze();
  else Resume();
}

// Freezes without the menu and leaves isPause alone. A SetPause that follows therefore opens the
// menu and freezes again, and it takes another SetPause or UnpauseTime to run on.
void GameController2::PauseTime() { Freeze(); }

void GameController2::UnpauseTime() { Resume(); }

void GameController2::OnBtnRestart() {
  // Resumed before the load, so the next scene is not entered with time frozen and audio paused.
  Resume();
  // Written before the load is asked for, so the name is in the store when the next scene looks
  // for it.
  platform::PrefsStore::Current().WriteString("playerLevel", engine().sceneName());
  engine().LoadScene(loadingScene);
}

void GameController2::OnBtnMenu() {
  Resume();
  engine().LoadScene(menuScene);
}

void GameController2::ResetCar() {
  if (!curCar) return;
  platform::Transform& car = *curCar;
  car.Translate({1, 1, 1});
  // Only the heading survives; pitch and roll become 0. A car on its roof at angles (0, 90, 180)
  // ends at (0, 90, 0), upright and facing the same way.
  const float heading = car.eulerAngles().y;
  car.SetRotation(platform::Quat::Euler(0, heading, 0));
}

platform::GameObject* GameController2::GetPlayerCar() const { return curCar ? &curCar->gameObject() : nullptr; }

void GameController2::SetCarDamage(bool damage) { ApplyCarDamage(GetPlayerCar(), damage); }

void GameController2::OnBtnEmergency() { ToggleIndicator(platform::VehicleIndicatorState::All); }

void GameController2::OnBtnLeftLight() { ToggleIndicator(platform::VehicleIndicatorState::Left); }

void GameController2::OnBtnRightLight() { ToggleIndicator(platform::VehicleIndicatorState::Right); }

void GameController2::OnBtnFrontLight() {
  if (carController) carController->highBeam = !carController->highBeam;
}

void GameController2::OnBtnHorn() {
  // Looked up at the first press and kept, so later presses skip the search. With no car found
  // yet, the next press tries again.
  if (!horn && carController) horn = carController->GetComponentInChildren<Horn>();
  if (horn) horn->PlayHorn();
}

void GameController2::OnBtnHornUp() {
  // Uses only the horn that a press has found; a release with no press before it does nothing.
  if (horn) horn->StopHorn();
}

void GameController2::CalcSpeed() {
  // Calls one to five only count, and the sixth shows the speed. The counter restarts before the
  // checks below, so a missing body or HUD is looked at again six calls later.
  if (++showSpeedCounter < kFramesPerSpeedReadout) return;
  showSpeedCounter = 0;
  const platform::RigidBody* body = carController ? carController->body() : nullptr;
  if (!body || !guiCtrl) return;
  const platform::Vec3 v = body->velocity;
  // Motion along the car's own up axis is left out, so bouncing does not raise the figure. With 3
  // m/s forward, 4 sideways and 2 upward the result is 5 m/s, shown as 18.
  const float alongForward = platform::Dot(v, curCar->forward());
  const float alongRight = platform::Dot(v, curCar->right());
  const float speed = std::sqrt(alongForward * alongForward + alongRight * alongRight) * kMetresPerSecondToKmh;
  guiCtrl->ShowSpeed(FormatSpeed(speed));
}

// One field holds the whole state, so a new choice replaces the old: left then right gives right,
// and right once more gives off.
void GameController2::ToggleIndicator(platform::VehicleIndicatorState state) {
  if (!carController) return;
  carController->indicatorState =
      carController->indicatorState == state ? platform::VehicleIndicatorState::Off : state;
}

// Sets fixed values and keeps no count, so repeated freezes change nothing more and a single
// Resume ends them all.
void GameController2::Freeze() {
  world().time().SetTimeScale(kFrozenTimeScale);
  engine().audio().SetPaused(true);
}

void GameController2::Resume() {
  world().time().SetTimeScale(1);
  engine().audio().SetPaused(false);
}

}  // namespace game
