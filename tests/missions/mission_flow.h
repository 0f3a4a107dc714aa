#pragma once
// The whole mission flow in code: the mission scene, the missions controller
// with five mission points 100 m apart along x, and the real mission
// components added one by one. Tests play a mission as the player would:
// drive into its point, accept, drive to its goals, continue.

#include <gtest/gtest.h>

#include <string>

#include "missions_scene.h"
#include "platform/data/prefs_store.h"

namespace missions_testing {

class MissionFlow : public MissionsScene {
 public:
  void SetUp() override {
    MissionsScene::SetUp();
    BuildMissionScene();
    root = engine.CreateObject("Missions");
    controller = root->AddComponent<game::MissionsController>();
    for (int n = 1; n <= kMissions; ++n) {
      game::MissionDef2 row;
      row.missionNum = n;
      row.missionPoint = Point("Point" + std::to_string(n), root, {100.0f * static_cast<float>(n), 0, 0});
      row.missionDef = "Mission " + std::to_string(n);
      controller->mission.push_back(row);
    }
    Away();
  }

  // Mission n's object, inactive, carrying T, with its row's award.
  // Points and other children are added to it before it is first switched on.
  template <class T> T* AddMission(int n, int moneyAward) {
    GameObject* object = engine.CreateObject("Mission" + std::to_string(n));
    object->SetActive(false);
    game::MissionDef2& row = Row(n);
    row.missionObject = object;
    row.moneyAward = moneyAward;
    return object->AddComponent<T>();
  }
  game::MissionDef2& Row(int n) { return controller->mission[static_cast<size_t>(n - 1)]; }
  GameObject* MissionPoint(int n) { return Row(n).missionPoint.get(); }
  GameObject* MissionObject(int n) { return Row(n).missionObject.get(); }

  // Into the mission point, OK on the briefing.
  void Accept(int n) {
    DriveTo(MissionPoint(n));
    ASSERT_TRUE(briefing->activeSelf()) << "no briefing for mission " << n;
    briefing->SetActive(false);
    controller->OnBtnBriefOk();
    Frames(1);
  }
  // The continue control of the win screen (true) or of the lose screen (false).
  void Continue(bool won) {
    (won ? winGui : loseGui)->SetActive(false);
    controller->OnBtnContinueMissionComplete(won);
    Frames(1);
  }
  bool Won() { return winGui->activeSelf() && timeScale() == kFrozen; }
  bool Lost() { return loseGui->activeSelf() && timeScale() == kFrozen; }
  int Money() const { return money->money; }
  static int StoredMoney() { return platform::PrefsStore::Current().ReadInt("money", -1); }

  GameObject* root = nullptr;
  game::MissionsController* controller = nullptr;
};

}  // namespace missions_testing
