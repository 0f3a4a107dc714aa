/*
 * Runs a timed race in which progress and the clock are handled apart. Enabling restores the
 * points, counts the checkpoints and shows the full time, but the countdown begins only when
 * StartRace arrives. Each cube message then adds one to the progress, while TimeIsOut merely sets
 * a flag that blocks the win. OnBtnContinue closes the panels and either pays the award or re-arms
 * the mission point.
 */
#include "missions/mission2.h"

#include "missions/mission_support.h"
#include "platform/core/fields.h"
#include "scenes/game_controller.h"
#include "scenes/gui_controller.h"
#include "scenes/timer.h"
#include "platform/engine/engine.h"

namespace game {

void Mission2::Describe(platform::TypeBuilder<Mission2>& t) {
  t.Setting("missionIcon", &Mission2::missionIcon);
  t.Setting("startPoint", &Mission2::startPoint);
  t.Setting("timeToWin", &Mission2::timeToWin);
  t.Readable("moneyAward", &Mission2::moneyAward);
  t.Readable("checkpoints", &Mission2::checkpoints);
  t.Readable("curCheckpoint", &Mission2::curCheckpoint);
  t.Readable("missionLosed", &Mission2::missionLosed);
  t.Readable("gameCtrl", &Mission2::gameCtrl);
  t.Readable("guiCtrl", &Mission2::guiCtrl);
  t.Message("MoneyAward", &Mission2::MoneyAward);
  t.Message("StartRace", &Mission2::StartRace);
  t.Message("CheckCubeTriggered", &Mission2::CheckCubeTriggered);
  t.Message("TimeIsOut", &Mission2::TimeIsOut);
  t.Message("OnBtnContinue", &Mission2::OnBtnContinue);
}

void Mission2::OnCreated() { FindSceneControllers(engine(), gameCtrl, guiCtrl); }

void Mission2::OnEnabled() {
  // The count is reset and the list rebuilt before ShowProgress, which reads both; shown earlier,
  // the status would carry the last race's numbers.
  RestoreCheckpoints();
  GatherCheckpoints();
  ShowProgress();
  SetUpCar();
  SlideTimerPanel(guiCtrl.get(), true);
  if (guiCtrl) guiCtrl->ShowTimer(FormatClock(timeToWin));
}

void Mission2::RestoreCheckpoints() {
  RestorePoints(gameObject());
  curCheckpoint = 0;
  missionLosed = false;
}

void Mission2::GatherCheckpoints() {
  checkpoints.clear();
  // The tag filter keeps other children, such as the start area, out of the total; counted in,
  // they would put the win out of reach.
  for (platform::GameObject* child : gameObject().children())
    if (child->CompareTag("Checkpoint")) checkpoints.emplace_back(child);
}

void Mission2::ShowProgress() { SetMissionStatus(guiCtrl.get(), kHud, CountText(curCheckpoint, checkpoints.size())); }

void Mission2::SetUpCar() {
  platform::GameObject* car = gameCtrl ? gameCtrl->GetPlayerCar() : nullptr;
  if (!car) return;
  StopCar(car);
  // Only the heading is taken from the start point; the car's position is left as it is.
  if (startPoint) car->transform().SetRotation(startPoint->transform().rotation());
}

void Mission2::StartRace() {
  if (gameCtrl) gameCtrl->StartTimer(timeToWin);
}

void Mission2::CheckCubeTriggered(platform::GameObject* checkpoint) {
  if (checkpoint) checkpoint->SetActive(false);
  ++curCheckpoint;
  ShowProgress();
  // Checkpoints passed after the time-out still count and show in the status, but missionLosed
  // keeps the last of them from winning.
  if (static_cast<size_t>(curCheckpoint) == checkpoints.size() && !missionLosed && gameCtrl)
    gameCtrl->PlayerWin(std::to_string(moneyAward));
}

void Mission2::OnBtnContinue(bool withReward) {
  if (withReward) {
    if (gameCtrl) gameCtrl->AddMoney(moneyAward);
  } else {
    RestoreMissionPoint(missionIcon.get());
  }
  SlideMissionPanel(guiCtrl.get(), kHud, false);
  SlideTimerPanel(guiCtrl.get(), false);
}

}  // namespace game
