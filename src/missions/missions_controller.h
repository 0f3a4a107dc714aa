#pragma once
// The mission scene's table of story missions and their mission points (the
// points are this object's children). A point's cube opens that mission's
// briefing behind a frozen game; OK starts the mission (its HUD panel and
// object switched on, then its award handed over, then every point hidden);
// the win or lose screen's continue hands the outcome to the mission, shows
// the points again at once and switches the mission's object and panel off
// 1.2 s of game time later. The timer's time-out is forwarded to the mission.
// Nothing of a mission's progress is stored.
// - The points that come back at the continue are re-armed: the one the car
//   stood in at OK was switched off while fired, which sends no leave, and
//   would otherwise stay hidden and silent for good. Each answers again 1 s
//   of game time after the continue, so a won mission can be played again.
// - The teardown switches off the mission that was continued, whatever
//   point was reached since. A mission accepted before its predecessor's
//   teardown is due has that teardown done at once, so the new mission is
//   never switched off under the player and the same mission accepted
//   again is switched off and on, and so starts afresh.

#include <string>
#include <vector>

#include "platform/data/assets.h"
#include "platform/engine/behaviour.h"

namespace game {

class GameController;
class GUIController;

// One row of the mission table; every field is designer-set.
struct MissionDef2 {
  int missionNum = 0;  // from 1; row k holds k + 1
  platform::Ref<platform::GameObject> missionPoint;
  const platform::Sprite* missionBrief = nullptr;
  std::string missionDef;  // the briefing text
  platform::Ref<platform::GameObject> missionObject;
  int moneyAward = 0;

  static void Describe(platform::RecordBuilder<MissionDef2>& r);
};

class MissionsController : public platform::Behaviour {
  KB_COMPONENT(MissionsController)
 public:
  static constexpr float kTeardownDelay = 1.2f;  // seconds of game time

  // Settings
  std::vector<MissionDef2> mission;

  // State
  int curLevel = 0;  // the current mission's number; 0 until a point is reached
  platform::Ref<GameController> gameCtrl;
  platform::Ref<GUIController> guiCtrl;

  void CheckCubeTriggered(platform::GameObject* point);
  void OnBtnBriefOk();
  void OnBtnBriefCancel();
  void OnBtnContinueMissionComplete(bool withReward);
  platform::Routine DisableMissionObjects();
  void TimeIsOut();

  void OnCreated() override;

 private:
  void ShowBriefing();
  // The row of mission number `level`, or none when no row has it.
  const MissionDef2* Row(int level) const;
  const MissionDef2* Current() const { return Row(curLevel); }
  void SetMissionPanel(int level, bool active);
  void HideMissionPoints();
  void RestoreMissionPoints();
  void TearDown();
  void FinishPendingTeardown();

  platform::RoutineHandle teardown_;  // while a teardown waits
  int teardownLevel_ = 0;             // the mission it switches off
};

}  // namespace game
