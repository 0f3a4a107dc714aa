/*
 * Checks how the missions controller leads from a mission point through the briefing to a running
 * mission and back to the open map. The fixture fills its table with five rows whose objects carry
 * a message log, so the tests can read which messages a mission receives and in what order.
 * Reaching a point freezes the game, OK or Cancel resumes it, and Continue shows the points again
 * and schedules a delayed teardown. Much of the file probes that delay together with the
 * one-second re-arm of the cubes, so the wait lengths matter.
 */
#include "missions/missions_controller.h"

#include <gtest/gtest.h>

#include "missions_scene.h"
#include "platform/core/world.h"

namespace {

using missions_testing::MessageLog;
using missions_testing::MissionsScene;
using platform::GameObject;
using platform::Vec3;
using Heard = std::vector<std::string>;

// Five mission points 100 m apart under the controller; each mission object
// is inactive and carries a MessageLog in place of its mission.
class MissionsControllerTest : public MissionsScene {
 public:
  void SetUp() override {
    MissionsScene::SetUp();
    BuildMissionScene();
    root = engine.CreateObject("Missions");
    controller = root->AddComponent<game::MissionsController>();
    for (int n = 1; n <= kMissions; ++n) {
      GameObject* object = engine.CreateObject("Mission" + std::to_string(n));
      // Switched off before the log is attached, so the log hears "created" and "enabled" at
      // acceptance and not during set-up.
      object->SetActive(false);
      logs.push_back(object->AddComponent<MessageLog>());
      game::MissionDef2 row;
      row.missionNum = n;
      row.missionPoint = Point("Point" + std::to_string(n), root, {100.0f * static_cast<float>(n), 0, 0});
      row.missionBrief = engine.assets().Sprite("brief" + std::to_string(n));
      row.missionDef = "Briefing of mission " + std::to_string(n);
      row.missionObject = object;
      row.moneyAward = 100 * n;
      controller->mission.push_back(row);
    }
    Frames(1);
  }

  // Mission numbers start at 1 and table rows at 0, so mission 3 is row 2. PointOf, ObjectOf and
  // Accept take the mission number.
  GameObject* PointOf(int n) const { return controller->mission[static_cast<size_t>(n - 1)].missionPoint.get(); }
  GameObject* ObjectOf(int n) const { return controller->mission[static_cast<size_t>(n - 1)].missionObject.get(); }
  void Reach(int n) { DriveTo(PointOf(n)); }
  // Needs an armed cube at the point, and leaves the car standing in it; call Away before reaching
  // the same point again.
  void Accept(int n) {
    Reach(n);
    controller->OnBtnBriefOk();
    briefing->SetActive(false);  // the OK control closes the briefing itself
    Frames(1);
  }
  // True when all points share the given state. With some on and some off, both PointsActive(true)
  // and PointsActive(false) are false.
  bool PointsActive(bool active) const {
    for (int n = 1; n <= kMissions; ++n)
      if (PointOf(n)->activeSelf() != active) return false;
    return true;
  }

  GameObject* root = nullptr;
  game::MissionsController* controller = nullptr;
  std::vector<MessageLog*> logs;
};

TEST_F(MissionsControllerTest, FindsTheSceneControllerAndHudWhenCreated) {
  EXPECT_EQ(controller->gameCtrl.get(), game);
  EXPECT_EQ(controller->guiCtrl.get(), gui);
  EXPECT_EQ(controller->curLevel, 0);
}

TEST_F(MissionsControllerTest, AMissionPointFreezesTheGameAndShowsThatMissionsBriefing) {
  Reach(3);
  EXPECT_EQ(controller->curLevel, 3);
  EXPECT_EQ(timeScale(), kFrozen);
  EXPECT_TRUE(audioPaused());
  EXPECT_TRUE(briefing->activeSelf());
  EXPECT_EQ(TextOn(briefText), "Briefing of mission 3");
  EXPECT_EQ(briefPicture->GetComponent<platform::Image>()->sprite->name, "brief3");
  // Reaching a point only briefs: the mission object waits for OK, and the points stay on in case
  // of a Cancel.
  EXPECT_FALSE(ObjectOf(3)->activeSelf());
  EXPECT_TRUE(PointsActive(true));
}

TEST_F(MissionsControllerTest, CancelResumesAndTheBriefingComesBackOnlyOnceTheCubeHasReArmed) {
  Reach(1);
  controller->OnBtnBriefCancel();
  briefing->SetActive(false);
  EXPECT_EQ(timeScale(), 1);
  EXPECT_FALSE(audioPaused());
  EXPECT_FALSE(ObjectOf(1)->activeSelf());
  EXPECT_TRUE(PointsActive(true));

  Away();
  // Half a second is short of the 1 s re-arm, so the next visit must pass without a briefing. The
  // later 1.1 s is enough.
  Seconds(0.5);
  Reach(1);
  EXPECT_FALSE(briefing->activeSelf());
  EXPECT_EQ(timeScale(), 1);
  Away();
  Seconds(1.1);
  Reach(1);
  EXPECT_TRUE(briefing->activeSelf());
  EXPECT_EQ(timeScale(), kFrozen);
}

TEST_F(MissionsControllerTest, OkSwitchesThePanelAndObjectOnBeforeTheAwardArrivesAndHidesEveryPoint) {
  Accept(2);
  EXPECT_EQ(timeScale(), 1);
  EXPECT_FALSE(audioPaused());
  EXPECT_TRUE(missionPanels[1]->activeSelf());
  EXPECT_TRUE(ObjectOf(2)->activeSelf());
  // The order matters: the object is switched on first, so its components exist and are enabled
  // when the award of 100 * 2 is sent to them.
  EXPECT_EQ(logs[1]->heard, (Heard{"created", "enabled", "MoneyAward 200"}));
  EXPECT_TRUE(PointsActive(false));
  for (int n : {1, 3, 4, 5}) {
    EXPECT_FALSE(missionPanels[static_cast<size_t>(n - 1)]->activeSelf()) << n;
    EXPECT_FALSE(ObjectOf(n)->activeSelf()) << n;
  }
}

TEST_F(MissionsControllerTest, ContinueShowsThePointsAtOnceAndTearsTheMissionDownAfterOnePointTwoSecondsOfGameTime) {
  struct Case {
    bool withReward;
    const char* heard;
  };
  // Both outcomes run on the same scene and mission, so the second round also shows that a mission
  // can be accepted after a finished teardown.
  for (const Case& c : {Case{true, "OnBtnContinue true"}, Case{false, "OnBtnContinue false"}}) {
    Accept(4);
    game->PauseTime();  // the result screen
    controller->OnBtnContinueMissionComplete(c.withReward);
    EXPECT_EQ(timeScale(), 1) << c.heard;
    // The log keeps growing over both rounds, so only its last entry belongs to this Continue.
    EXPECT_EQ(logs[3]->heard.back(), c.heard);
    EXPECT_TRUE(PointsActive(true)) << c.heard;

    // Game time adds up to 0.6 + 0.5 = 1.1 s at the first check, short of the 1.2 s delay, and to
    // 1.25 s after the last wait. The 3 s spent paused do not bring the teardown due.
    Seconds(0.6);
    game->PauseTime();  // a frozen game holds the teardown
    Seconds(3);
    game->UnpauseTime();
    Seconds(0.5);
    EXPECT_TRUE(ObjectOf(4)->activeSelf()) << c.heard;
    EXPECT_TRUE(missionPanels[3]->activeSelf()) << c.heard;
    Seconds(0.15);
    EXPECT_FALSE(ObjectOf(4)->activeSelf()) << c.heard;
    EXPECT_FALSE(missionPanels[3]->activeSelf()) << c.heard;
    // The teardown does not clear the current mission number.
    EXPECT_EQ(controller->curLevel, 4);
    // Takes the car out of point 4, so that the next round enters its cube afresh.
    Away();
  }
}

TEST_F(MissionsControllerTest, EveryPointComesBackArmedASecondAfterTheContinueTheOneTheCarStoodInToo) {
  Accept(2);  // the car stands in point 2 when it is switched off
  EXPECT_TRUE(CubeOf(PointOf(2))->triggered);
  game->PauseTime();
  controller->OnBtnContinueMissionComplete(true);
  // At 0.9 s the cube still counts as triggered; the next wait brings it to 1.1 s, past the
  // re-arm.
  Seconds(0.9);
  EXPECT_TRUE(CubeOf(PointOf(2))->triggered);
  Seconds(0.2);
  for (int n = 1; n <= kMissions; ++n) {
    game::CheckCube* cube = CubeOf(PointOf(n));
    // Point 2 re-arms with the car still inside and stays untriggered, so it takes leaving and
    // entering again to get the briefing.
    EXPECT_FALSE(cube->triggered) << n;
    EXPECT_TRUE(cube->myRenderer->enabled()) << n;
  }
  Away();
  Reach(2);
  EXPECT_TRUE(briefing->activeSelf());
  EXPECT_EQ(TextOn(briefText), "Briefing of mission 2");
}

// A mission point reached before the last mission's teardown is due: the
// teardown is of the mission that was continued, and never of the next one.
TEST(MissionsControllerTeardown, APointReachedBeforeItIsDueLeavesOnlyTheNextMissionRunning) {
  struct Case {
    const char* name;
    int next;
    bool accepted;
  };
  for (const Case& c : {Case{"another mission accepted", 3, true}, Case{"another briefing cancelled", 3, false},
                        Case{"the same mission accepted again", 2, true}}) {
    SCOPED_TRACE(c.name);
    // A plain TEST with a local fixture gives each case a scene of its own. SetUp is therefore
    // called by hand, and the empty TestBody is there because the base class leaves it pure
    // virtual.
    struct World : MissionsControllerTest {
      void TestBody() override {}
    } w;
    w.SetUp();
    w.Accept(2);
    w.controller->OnBtnContinueMissionComplete(true);
    w.Away();
    w.Seconds(1.05);  // the points answer again; the teardown is 0.15 s away
    w.Reach(c.next);
    ASSERT_TRUE(w.briefing->activeSelf());
    w.briefing->SetActive(false);
    if (c.accepted) w.controller->OnBtnBriefOk();
    else w.controller->OnBtnBriefCancel();
    // Runs well past the old teardown's due time, so a teardown aimed at the wrong mission would
    // show below.
    w.Seconds(1.5);
    for (int n = 1; n <= MissionsControllerTest::kMissions; ++n) {
      // After a cancelled briefing nothing may run: mission 2 has been torn down and mission 3 was
      // not started. When mission 2 is accepted again, it must survive its own pending teardown.
      const bool running = c.accepted && n == c.next;
      EXPECT_EQ(w.ObjectOf(n)->activeSelf(), running) << n;
      EXPECT_EQ(w.missionPanels[static_cast<size_t>(n - 1)]->activeSelf(), running) << n;
    }
  }
}

TEST_F(MissionsControllerTest, TheSameMissionAcceptedAgainBeforeItsTeardownStartsAfresh) {
  Accept(2);
  controller->OnBtnContinueMissionComplete(true);
  Away();
  Seconds(1.05);
  Accept(2);
  // The second "enabled" comes without a second "created": the same object, still on from the
  // first run, is switched off and on again so that it starts anew.
  EXPECT_EQ(logs[1]->heard,
            (Heard{"created", "enabled", "MoneyAward 200", "OnBtnContinue true", "enabled", "MoneyAward 200"}));
  EXPECT_TRUE(PointsActive(false));
}

TEST_F(MissionsControllerTest, TheTimeOutReachesTheRunningMissionAndTheLosePanelShows) {
  Accept(2);
  game->StartTimer(0.5f);
  Seconds(0.6);
  EXPECT_EQ(logs[1]->heard.back(), "TimeIsOut");
  EXPECT_TRUE(loseGui->activeSelf());
  EXPECT_EQ(timeScale(), kFrozen);
  // Their objects were not switched on, so these logs have heard nothing at all, not even
  // "created".
  for (int n : {1, 3, 4, 5}) EXPECT_TRUE(logs[static_cast<size_t>(n - 1)]->heard.empty()) << n;
}

TEST_F(MissionsControllerTest, ATimeOutThatNoMissionAnswersChangesNothingHereAndTheLosePanelStillShows) {
  // Leaves mission 1 with no component to receive the time-out. The entry in logs dangles from
  // here on and must not be used.
  engine.Destroy(logs[0]);
  Frames(1);
  Accept(1);
  // Capturing starts after the acceptance, so the count covers only what the time-out logs.
  platform::LogCapture captured;
  game->StartTimer(0.1f);
  Seconds(0.2);
  EXPECT_TRUE(loseGui->activeSelf());
  EXPECT_EQ(captured.Count(platform::LogLevel::Error), 0u);
  EXPECT_EQ(controller->curLevel, 1);
  EXPECT_TRUE(ObjectOf(1)->activeSelf());
}

TEST_F(MissionsControllerTest, APointNoRowNamesShowsTheCurrentMissionsBriefingAgain) {
  // Built like the other points and under the same parent, but not entered in the controller's
  // table.
  GameObject* stray = Point("Stray", root, {0, 0, 300});
  Frames(1);
  DriveTo(stray);  // before any mission: nothing to brief, so nothing freezes
  EXPECT_EQ(controller->curLevel, 0);
  EXPECT_EQ(timeScale(), 1);
  EXPECT_FALSE(briefing->activeSelf());

  Reach(5);
  controller->OnBtnBriefCancel();
  briefing->SetActive(false);
  Away();
  Seconds(1.1);
  // This cube already fired on the first visit, so it is restored by hand and then given its
  // second to re-arm.
  CubeOf(stray)->Restore();
  Seconds(1.1);
  DriveTo(stray);
  // Mission 5 was only briefed and cancelled, yet it remains the current one, and the stray point
  // falls back on it.
  EXPECT_EQ(controller->curLevel, 5);
  EXPECT_TRUE(briefing->activeSelf());
  EXPECT_EQ(TextOn(briefText), "Briefing of mission 5");
}

}  // namespace
