/*
 * Runs one story mission at a time, from a reached point through briefing, play and continue to a
 * delayed teardown. The number in curLevel selects the table row for each step, and the outside
 * world is reached through the two scene controllers and through messages to the mission's object.
 * The continue copies that number into teardownLevel_, because curLevel may move on while the
 * teardown waits. The teardown_ handle tells the next acceptance whether such a wait is still
 * running.
 */
#include "missions/missions_controller.h"

#include "missions/mission_support.h"
#include "scenes/game_controller.h"
#include "scenes/gui_controller.h"
#include "platform/engine/engine.h"

namespace game {

namespace {
const platform::MessageName kMoneyAward("MoneyAward");
const platform::MessageName kOnBtnContinue("OnBtnContinue");
const platform::MessageName kTimeIsOut("TimeIsOut");
constexpr auto kToMission = platform::MessageMode::NoReceiverRequired;
}  // namespace

void MissionDef2::Describe(platform::RecordBuilder<MissionDef2>& r) {
  r.Field("missionNum", &MissionDef2::missionNum);
  r.Field("missionPoint", &MissionDef2::missionPoint);
  r.Field("missionBrief", &MissionDef2::missionBrief);
  r.Field("missionDef", &MissionDef2::missionDef);
  r.Field("missionObject", &MissionDef2::missionObject);
  r.Field("moneyAward", &MissionDef2::moneyAward);
}

void MissionsController::Describe(platform::TypeBuilder<MissionsController>& t) {
  t.Setting("mission", &MissionsController::mission);
  t.Readable("curLevel", &MissionsController::curLevel);
  t.Readable("gameCtrl", &MissionsController::gameCtrl);
  t.Readable("guiCtrl", &MissionsController::guiCtrl);
  t.Message("CheckCubeTriggered", &MissionsController::CheckCubeTriggered);
  t.Message("OnBtnBriefOk", &MissionsController::OnBtnBriefOk);
  t.Message("OnBtnBriefCancel", &MissionsController::OnBtnBriefCancel);
  t.Message("OnBtnContinueMissionComplete", &MissionsController::OnBtnContinueMissionComplete);
  t.Message("TimeIsOut", &MissionsController::TimeIsOut);
}

void MissionsController::OnCreated() { FindSceneControllers(engine(), gameCtrl, guiCtrl); }

void MissionsController::CheckCubeTriggered(platform::GameObject* point) {
  for (const MissionDef2& row : mission)
    if (row.missionPoint == point) {
      // The row's own number is stored, and Row later turns it back into a position, so the
      // numbers must follow the table order.
      curLevel = row.missionNum;
      break;
    }
  ShowBriefing();
}

void MissionsController::ShowBriefing() {
  // Without a row there is no briefing to close, so the game must not freeze.
  const MissionDef2* row = Current();
  if (!row) return;
  if (gameCtrl) gameCtrl->PauseTime();
  if (guiCtrl) guiCtrl->ShowBrief(row->missionBrief, row->missionDef);
}

void MissionsController::OnBtnBriefOk() {
  // Time resumes before the row is looked up, so a missing row cannot leave the game frozen.
  if (gameCtrl) gameCtrl->UnpauseTime();
  const MissionDef2* row = Current();
  if (!row) return;
  // This must precede switching the new mission on: the old teardown may concern the same panel
  // and object, and would otherwise switch them off again.
  FinishPendingTeardown();
  SetMissionPanel(curLevel, true);
  if (platform::GameObject* object = row->missionObject.get()) {
    object->SetActive(true);
    world().SendMessage(*object, kMoneyAward, platform::Value(row->moneyAward), kToMission);
  }
  HideMissionPoints();
}

void MissionsController::OnBtnBriefCancel() {
  if (gameCtrl) gameCtrl->UnpauseTime();
}

void MissionsController::OnBtnContinueMissionComplete(bool withReward) {
  if (gameCtrl) gameCtrl->UnpauseTime();
  // One teardown waits at a time: a second continue starts the wait again.
  if (teardown_) StopRoutine(teardown_);
  // Remembers the mission being closed; by the time the routine resumes, the player may have
  // reached another point and changed curLevel.
  teardownLevel_ = curLevel;
  teardown_ = StartRoutine(DisableMissionObjects());
  if (const MissionDef2* row = Current())
    if (platform::GameObject* object = row->missionObject.get())
      world().SendMessage(*object, kOnBtnContinue, platform::Value(withReward), kToMission);
  RestoreMissionPoints();
}

platform::Routine MissionsController::DisableMissionObjects() {
  co_await platform::Wait(kTeardownDelay);
  TearDown();
}

void MissionsController::TearDown() {
  // Clearing the handle first marks the wait as over, so a later acceptance does not tear the
  // mission down twice.
  teardown_ = {};
  SetMissionPanel(teardownLevel_, false);
  if (const MissionDef2* row = Row(teardownLevel_)) SetActive(row->missionObject, false);
}

// Cancels the wait and does its work now. If the routine were left running, it would resume later
// and tear down a mission that has just been started.
void MissionsController::FinishPendingTeardown() {
  if (!teardown_) return;
  StopRoutine(teardown_);
  TearDown();
}

void MissionsController::TimeIsOut() {
  if (const MissionDef2* row = Current())
    if (platform::GameObject* object = row->missionObject.get())
      world().SendMessage(*object, kTimeIsOut, {}, kToMission);
}

// Mission numbers count from 1 and positions from 0: level 3 gives mission[2]. Level 0, the state
// before a point is reached, gives index -1 and so no row, as does a level past the end.
const MissionDef2* MissionsController::Row(int level) const {
  const int index = level - 1;
  if (index < 0 || static_cast<size_t>(index) >= mission.size()) return nullptr;
  return &mission[static_cast<size_t>(index)];
}

// Takes a mission number and shifts it like Row, but checks it against the HUD's own list, which
// may be shorter than the mission table.
void MissionsController::SetMissionPanel(int level, bool active) {
  const int index = level - 1;
  if (!guiCtrl || index < 0 || static_cast<size_t>(index) >= guiCtrl->missionGui.size()) return;
  SetActive(guiCtrl->missionGui[static_cast<size_t>(index)], active);
}

void MissionsController::HideMissionPoints() {
  for (const MissionDef2& row : mission) SetActive(row.missionPoint, false);
}

void MissionsController::RestoreMissionPoints() {
  for (const MissionDef2& row : mission) RestoreMissionPoint(row.missionPoint.get());
}

}  // namespace game
