#include "scenes/game_controller.h"

#include <cmath>
#include <exception>

#include "controls/damage_parts.h"
#include "controls/toggle_car_damage.h"
#include "controls/toggle_controls.h"
#include "platform/audio/audio.h"
#include "platform/core/fields.h"
#include "platform/ui/gamepad.h"
#include "platform/ui/input.h"
#include "platform/physics/physics.h"
#include "platform/data/prefs_store.h"
#include "scenes/gui_controller.h"
#include "scenes/player_money.h"
#include "scenes/timer.h"
#include "platform/engine/engine.h"

namespace game {

namespace {

constexpr float kFrozenTimeScale = 1e-9f;
constexpr int kFramesPerSpeedReadout = 6;
constexpr float kMetresPerSecondToKmh = 3.6f;
const platform::MessageName kTimeIsOut("TimeIsOut");

// The missions controller belongs to a later piece of the game, so it is
// found by its type name on the active objects of the scene.
platform::Component* FindActiveComponent(const platform::GameObject& object, std::string_view typeName) {
  if (!object.activeInHierarchy()) return nullptr;
  if (platform::Component* found = object.FindComponent(typeName)) return found;
  for (const platform::GameObject* child : object.children())
    if (platform::Component* found = FindActiveComponent(*child, typeName)) return found;
  return nullptr;
}

// The speed as the HUD shows it: a whole number, rounded half away from zero.
std::string FormatSpeed(float kmh) { return std::to_string(std::lround(kmh)); }

}  // namespace

void GameController::Describe(platform::TypeBuilder<GameController>& t) {
  t.Setting("startPoint", &GameController::startPoint);
  t.Setting("cars", &GameController::cars);
  t.SceneName("loadingScene", &GameController::loadingScene);
  t.SceneName("menuScene", &GameController::menuScene);
  t.Setting("navigator", &GameController::navigator);
  t.Setting("calcSpeed", &GameController::calcSpeed);
  t.Readable("guiCtrl", &GameController::guiCtrl);
  t.Readable("isPause", &GameController::isPause);
  t.Readable("timer", &GameController::timer);
  t.Readable("money", &GameController::money);
  t.Readable("curCar", &GameController::curCar);
  t.Readable("showSpeedCounter", &GameController::showSpeedCounter);
  t.Message("PlayerWin", &GameController::PlayerWin);
  t.Message("PlayerLose", &GameController::PlayerLose);
  t.Message("AddMoney", &GameController::AddMoney);
  t.Message("StartTimer", &GameController::StartTimer);
  t.Message("StopTimer", &GameController::StopTimer);
  t.Message("TimeIsOut", &GameController::TimeIsOut);
  t.Message("PauseTime", &GameController::PauseTime);
  t.Message("UnpauseTime", &GameController::UnpauseTime);
  t.Message("SetPause", &GameController::SetPause);
  t.Message("OnBtnRestart", &GameController::OnBtnRestart);
  t.Message("OnBtnMenu", &GameController::OnBtnMenu);
  t.Message("ResetCar", &GameController::ResetCar);
  t.Message("SetCarDamage", &GameController::SetCarDamage);
  t.Message("GetPlayerCar", &GameController::GetPlayerCar);
  t.Message("LoadCar", &GameController::LoadCar);
  t.Message("CalcSpeed", &GameController::CalcSpeed);
}

void GameController::OnCreated() {
  LoadCar();
  guiCtrl = GetComponent<GUIController>();
  timer = GetComponent<Timer>();
  money = GetComponent<PlayerMoney>();
}

void GameController::OnFirstFrame() {
  Resume();
  calcSpeed = true;
  // Every component of the chosen car is awake by now to hear the damage choice.
  SetCarDamage(ToggleCarDamage::StoredCarDamage());
  ApplyStoredControlType();
}

void GameController::OnFrame() {
  // The pad's Start pauses and resumes as the back key does.
  const platform::Input& input = engine().input();
  const bool pause = input.GetKeyDown("Escape") || input.GetKeyDown(platform::pad::kStart);
  if (pause && guiCtrl && !guiCtrl->ShowAnything()) SetPause();
  if (calcSpeed) CalcSpeed();
}

void GameController::PlayerWin(const std::string& moneyAward) {
  EndMission();
  if (guiCtrl) guiCtrl->ShowWinGui(moneyAward);
}

void GameController::PlayerLose() {
  EndMission();
  if (guiCtrl && guiCtrl->loseGui) guiCtrl->loseGui->SetActive(true);
}

void GameController::AddMoney(int _money) {
  if (money) money->AddMoney(_money, false);
}

void GameController::StartTimer(float time) {
  if (timer) timer->StartTimer(time);
}

void GameController::StopTimer() {
  if (timer) timer->StopTimer();
}

void GameController::TimeIsOut() {
  // Losing must not depend on the missions controller: whatever goes wrong
  // in reaching it, the player still gets the lose panel.
  try {
    for (platform::GameObject* root : std::vector<platform::GameObject*>(world().roots()))
      if (platform::Component* missions = FindActiveComponent(*root, "MissionsController")) {
        // On this very object a named message would come back here, so then
        // only the missions controller is called.
        if (&missions->gameObject() == &gameObject()) world().CallOperation(*missions, "TimeIsOut");
        else world().SendMessage(missions->gameObject(), kTimeIsOut, {}, platform::MessageMode::NoReceiverRequired);
        break;
      }
  } catch (const std::exception&) {
  }
  PlayerLose();
}

void GameController::PauseTime() { Freeze(); }

void GameController::UnpauseTime() { Resume(); }

void GameController::SetPause() {
  isPause = !isPause;
  if (guiCtrl) guiCtrl->Pause(isPause);
  if (isPause) Freeze();
  else Resume();
}

void GameController::OnBtnRestart() {
  Resume();
  engine().LoadScene(loadingScene);
}

void GameController::OnBtnMenu() {
  Resume();
  engine().LoadScene(menuScene);
}

void GameController::ResetCar() {
  if (!curCar) return;
  platform::Transform& car = curCar->transform();
  car.Translate({1, 1, 1});
  const float heading = car.eulerAngles().y;
  car.SetRotation(platform::Quat::Euler(0, heading, 0));
}

void GameController::SetCarDamage(bool damage) { ApplyCarDamage(curCar.get(), damage); }

void GameController::LoadCar() {
  int index = platform::PrefsStore::Current().ReadInt("SelectedCarIndex", 0);
  // The garage stores only indexes of its own list, which has this order; an
  // index from elsewhere falls back to the first car rather than to none.
  if (index < 0 || static_cast<size_t>(index) >= cars.size()) index = 0;
  for (const auto& car : cars)
    if (car) car->SetActive(false);
  curCar = cars.empty() ? nullptr : cars[static_cast<size_t>(index)].get();
  curCarBody_ = nullptr;
  if (!curCar) return;
  curCar->SetActive(true);
  curCarBody_ = curCar->GetComponent<platform::RigidBody>();
  if (startPoint) curCar->transform().SetPositionAndRotation(startPoint->position(), startPoint->rotation());
}

void GameController::CalcSpeed() {
  if (++showSpeedCounter < kFramesPerSpeedReadout) return;
  showSpeedCounter = 0;
  if (!curCar || !curCarBody_) return;
  const platform::Vec3 v = curCarBody_->velocity;
  const platform::Transform& car = curCar->transform();
  const float alongForward = platform::Dot(v, car.forward());
  const float alongRight = platform::Dot(v, car.right());
  const float speed = std::sqrt(alongForward * alongForward + alongRight * alongRight) * kMetresPerSecondToKmh;
  if (!guiCtrl) return;
  guiCtrl->ShowSpeed(FormatSpeed(speed));
  if (guiCtrl->resetBtn) guiCtrl->resetBtn->SetActive(speed < 1);
}

void GameController::ApplyStoredControlType() {
  int type = ToggleControls::CurrentControlType();
  if (type < ToggleControls::ACCELEROMETER || type > ToggleControls::STEERING_WHEEL) type = ToggleControls::ARROWS;
  // The scheme first: each panel lays itself out for it when switched on.
  ToggleControls::SetVehicleScheme(type);
  if (!guiCtrl) return;
  for (const auto* panel : {&guiCtrl->controlGUI1, &guiCtrl->controlGUI2, &guiCtrl->controlGUI3})
    if (*panel) (*panel)->SetActive(false);
  guiCtrl->SetControlType(type);
}

void GameController::Freeze() {
  world().time().SetTimeScale(kFrozenTimeScale);
  engine().audio().SetPaused(true);
}

void GameController::Resume() {
  world().time().SetTimeScale(1);
  engine().audio().SetPaused(false);
}

// What winning and losing share: the clock stops, the game freezes and the
// navigation arrow hides.
void GameController::EndMission() {
  StopTimer();
  Freeze();
  if (navigator) navigator->SetActive(false);
}

}  // namespace game
