/*
 * Plays three missions from the mission point to the payout: collecting artefacts, a race against
 * the clock, and a pick-up with a delivery. Each fixture adds one mission to the shared flow and
 * places its goals on free ground near that mission's point, so a drive touches one goal at a
 * time. Winning only freezes the game and shows the award; the money comes with the continue step,
 * and the teardown follows about a second later. Playing a mission again therefore needs the
 * teardown to finish and the cubes to re-arm first, which is what the waits between the steps are
 * for.
 */
#include <gtest/gtest.h>

#include "mission_flow.h"
#include "missions/mission1.h"
#include "missions/mission2.h"
#include "missions/mission3.h"
#include "missions/start_point.h"
#include "platform/core/world.h"

namespace {

using missions_testing::MissionFlow;
using platform::GameObject;
using platform::Vec3;

// ---- mission 1: five artefacts --------------------------------------------

class Mission1Test : public MissionFlow {
 public:
  // The artefacts stand at z = 40, 80, 120, 160 and 200 in line with mission point 1. They are
  // only made children of the mission object; the test never hands them to the mission, which must
  // gather its five by itself.
  void SetUp() override {
    MissionFlow::SetUp();
    mission = AddMission<game::Mission1>(1, 150);
    for (int i = 0; i < 5; ++i)
      artefacts.push_back(Point("Artefact" + std::to_string(i), MissionObject(1), {100, 0, 40.0f * static_cast<float>(i + 1)}));
  }
  game::Mission1* mission = nullptr;
  std::vector<GameObject*> artefacts;
};

TEST_F(Mission1Test, CountsTheArtefactsInAnyOrderAndWinsExactlyOnceAtTheLast) {
  Accept(1);
  EXPECT_EQ(mission->moneyAward, 150);
  EXPECT_EQ(mission->artefacts.size(), 5u);
  EXPECT_EQ(Status(1), "0 /5");
  const int order[] = {3, 0, 4, 1, 2};
  for (int k = 0; k < 5; ++k) {
    EXPECT_FALSE(Won()) << k;
    DriveTo(artefacts[static_cast<size_t>(order[k])]);
    EXPECT_FALSE(artefacts[static_cast<size_t>(order[k])]->activeSelf()) << k;
    EXPECT_EQ(Status(1), std::to_string(k + 1) + " /5");
  }
  EXPECT_TRUE(Won());
  EXPECT_EQ(TextOn(award), "+150");
  EXPECT_EQ(Money(), 0);  // winning pays nothing by itself

  // A collected artefact never counts again, so there is no second win.
  winGui->SetActive(false);
  game->UnpauseTime();
  for (GameObject* artefact : artefacts) {
    artefact->SetActive(true);
    DriveTo(artefact);
  }
  EXPECT_FALSE(winGui->activeSelf());
  EXPECT_EQ(mission->curArtefact, 5);
}

TEST_F(Mission1Test, ContinuingAfterTheWinPaysOnceSlidesThePanelOutAndTearsDown) {
  Accept(1);
  EXPECT_TRUE(missionPanels[0]->activeSelf());
  for (GameObject* artefact : artefacts) DriveTo(artefact);
  ASSERT_TRUE(Won());
  Continue(true);
  EXPECT_EQ(Money(), 150);
  EXPECT_EQ(StoredMoney(), 150);
  EXPECT_EQ(timeScale(), 1);
  // Continuing brings the other mission points back.
  EXPECT_TRUE(MissionPoint(2)->activeSelf());
  auto* panel = missionPanels[0]->GetComponent<game::TranslatingPanel>();
  EXPECT_EQ(panel->end, game::TranslatingPanel::kHidden);
  // Long enough for the panel to slide out and for the mission to be switched off after it.
  Seconds(1.25);
  EXPECT_FALSE(MissionObject(1)->activeSelf());
  EXPECT_FALSE(missionPanels[0]->activeSelf());
  // Asked again after the teardown, to show that it does not pay a second time.
  EXPECT_EQ(Money(), 150);
}

TEST_F(Mission1Test, WonAndAcceptedAgainItStartsAfreshAndPaysOnlyForASecondWin) {
  Accept(1);
  for (GameObject* artefact : artefacts) DriveTo(artefact);
  ASSERT_TRUE(Won());
  Continue(true);
  Away();
  Seconds(1.3);  // the teardown, and its mission point re-armed

  Accept(1);
  EXPECT_EQ(Status(1), "0 /5");
  EXPECT_EQ(mission->curArtefact, 0);
  for (GameObject* artefact : artefacts) EXPECT_TRUE(artefact->activeSelf()) << artefact->name();
  Seconds(1.1);  // the artefacts' cubes re-arm a second after the set-up
  for (size_t i = 0; i < artefacts.size(); ++i) {
    EXPECT_FALSE(Won()) << i;
    DriveTo(artefacts[i]);
  }
  EXPECT_EQ(Status(1), "5 /5");
  ASSERT_TRUE(Won());
  Continue(true);
  // Two wins at 150 each.
  EXPECT_EQ(Money(), 300);
}

// ---- mission 2: the race ------------------------------------------------------

// Mission point 2 at (200, 0, 0) inside the start area; three checkpoints.
class Mission2Test : public MissionFlow {
 public:
  // The start area is a box 12 m wide around (200, 0, 0), so it reaches from z = -6 to 6, and the
  // checkpoints stand at z = 50, 100 and 150. The heading object is turned by 180 degrees, which
  // makes the car face -z when the race is set up.
  void SetUp() override {
    MissionFlow::SetUp();
    mission = AddMission<game::Mission2>(2, 300);
    GameObject* object = MissionObject(2);
    for (int i = 0; i < 3; ++i) {
      checkpoints.push_back(
          Point("Checkpoint" + std::to_string(i), object, {200, 0, 50.0f * static_cast<float>(i + 1)}, "Checkpoint"));
    }
    startArea = engine.CreateObject("StartArea", object);
    startArea->transform().SetPosition({200, 0, 0});
    auto* box = startArea->AddComponent<platform::BoxCollider>();
    box->isTrigger = true;
    box->size = {12, 4, 12};
    startArea->AddComponent<game::StartPoint>();
    heading = engine.CreateObject("RaceHeading");
    heading->transform().SetEulerAngles({0, 180, 0});
    mission->missionIcon = MissionPoint(2);
    mission->startPoint = heading;
    mission->timeToWin = 30;
  }
  // Leaves towards -z, away from the checkpoints, so starting the clock never counts one of them.
  void LeaveStartArea() { DriveTo(Vec3{200, 0, -30}); }
  float TimeLeft() const { return timer->timeLeft; }

  game::Mission2* mission = nullptr;
  std::vector<GameObject*> checkpoints;
  GameObject* startArea = nullptr;
  GameObject* heading = nullptr;
};

TEST_F(Mission2Test, TheRaceIsSetUpWithTheClockShownButStoppedUntilTheCarLeavesTheStartArea) {
  // A moving car, so that the zero velocity checked below can only come from the set-up.
  Body(0)->velocity = {5, 0, 3};
  Accept(2);
  EXPECT_EQ(Status(2), "0 /3");
  EXPECT_EQ(TextOn(timerText), "30.00");
  EXPECT_TRUE(platform::ApproxEqual(car->transform().forward(), {0, 0, -1}));
  EXPECT_EQ(Body(0)->velocity, Vec3::Zero());
  EXPECT_EQ(timerPanel->end, game::TranslatingPanel::kRest);
  // The panel has been sent to its resting place but is still on its way there.
  EXPECT_TRUE(timerPanel->isMoving);
  // Two seconds of game time with the car inside: a clock that ran from the set-up would show
  // 28.00.
  Seconds(2);
  EXPECT_FALSE(timer->startTimer);
  EXPECT_EQ(TextOn(timerText), "30.00");

  LeaveStartArea();
  EXPECT_TRUE(timer->startTimer);
  EXPECT_FALSE(startArea->activeSelf());
  Seconds(1);
  // The tolerance leaves room for the few frames spent on driving out.
  EXPECT_NEAR(TimeLeft(), 29, 0.05);
}

TEST(Mission2Clock, TheStartingValueShowsTwoIntegerDigitsAndTwoDecimals) {
  struct Case {
    float timeToWin;
    const char* shown;
  };
  for (const Case& c : {Case{60, "60.00"}, Case{7.5f, "07.50"}, Case{125.25f, "125.25"}}) {
    // Each case gets a world of its own, set up by hand because googletest does not run a nested
    // fixture, and the time is changed before the mission is first accepted.
    struct World : Mission2Test {
      void TestBody() override {}
    } world;
    world.SetUp();
    world.mission->timeToWin = c.timeToWin;
    world.Accept(2);
    // 7.5 is padded to 07.50, while 125.25 keeps its three digits: two integer digits are a
    // minimum, not a limit.
    EXPECT_EQ(world.TextOn(world.timerText), c.shown) << c.timeToWin;
  }
}

TEST_F(Mission2Test, PassingEveryCheckpointInAnyOrderInTimeWinsAndContinuingPays) {
  Accept(2);
  LeaveStartArea();
  for (int i : {2, 0, 1}) {
    EXPECT_FALSE(Won()) << i;
    DriveTo(checkpoints[static_cast<size_t>(i)]);
  }
  EXPECT_EQ(Status(2), "3 /3");
  ASSERT_TRUE(Won());
  EXPECT_EQ(TextOn(award), "+300");
  // The win stops the clock, so the race can no longer run out of time.
  EXPECT_FALSE(timer->startTimer);
  Continue(true);
  EXPECT_EQ(Money(), 300);
  EXPECT_EQ(StoredMoney(), 300);
  EXPECT_EQ(timerPanel->end, game::TranslatingPanel::kHidden);
  auto* panel = missionPanels[1]->GetComponent<game::TranslatingPanel>();
  EXPECT_EQ(panel->end, game::TranslatingPanel::kHidden);
  // Won: its mission point answers again a second after the continue.
  Seconds(1.5);
  EXPECT_FALSE(CubeOf(MissionPoint(2))->triggered);
  EXPECT_FALSE(MissionObject(2)->activeSelf());
}

TEST_F(Mission2Test, ALostRaceCannotBeWonAndIsSetUpAfreshWhenTriedAgain) {
  // Short enough that the wait below outlasts it, with two of the three checkpoints already
  // passed.
  mission->timeToWin = 3;
  Accept(2);
  LeaveStartArea();
  DriveTo(checkpoints[0]);
  DriveTo(checkpoints[1]);
  Seconds(3);
  ASSERT_TRUE(Lost());
  EXPECT_TRUE(mission->missionLosed);
  Continue(false);
  EXPECT_EQ(Money(), 0);
  // The last checkpoint, reached after the time-out, does not win.
  DriveTo(checkpoints[2]);
  // The mission is still active until its teardown, so the pass is counted and shown; the lost
  // flag alone keeps the full count from winning.
  EXPECT_EQ(Status(2), "3 /3");
  EXPECT_FALSE(winGui->activeSelf());
  EXPECT_EQ(timerPanel->end, game::TranslatingPanel::kHidden);

  // The mission point re-arms a second after the continue.
  Away();
  // Visible again but not yet armed, so driving onto it now would open no briefing.
  EXPECT_TRUE(MissionPoint(2)->activeSelf());
  EXPECT_TRUE(CubeOf(MissionPoint(2))->triggered);
  Seconds(1.1);
  EXPECT_FALSE(CubeOf(MissionPoint(2))->triggered);
  // Brings the wait since Away() to 1.3 s, after which the lost mission must be switched off
  // before it is accepted again.
  Seconds(0.2);
  ASSERT_FALSE(MissionObject(2)->activeSelf());

  Accept(2);
  // The set-up must clear the flag, or the second race could not be won either.
  EXPECT_FALSE(mission->missionLosed);
  EXPECT_EQ(mission->curCheckpoint, 0);
  EXPECT_EQ(Status(2), "0 /3");
  EXPECT_EQ(TextOn(timerText), "03.00");
  EXPECT_TRUE(startArea->activeSelf());
  for (GameObject* checkpoint : checkpoints) EXPECT_TRUE(checkpoint->activeSelf()) << checkpoint->name();
  Seconds(1.1);  // the checkpoints' cubes re-arm a second after the set-up
  LeaveStartArea();
  // Still the full limit: the second spent waiting for the cubes took nothing off the clock.
  EXPECT_NEAR(TimeLeft(), 3, 0.05);
  for (GameObject* checkpoint : checkpoints) DriveTo(checkpoint);
  ASSERT_TRUE(Won());
  Continue(true);
  EXPECT_EQ(Money(), 300);
}

// ---- mission 3: pick-up and delivery --------------------------------------------

class Mission3Test : public MissionFlow {
 public:
  // The delivery point lies 80 m to the side of the pick-up and the kiosk 80 m beyond it, so no
  // drive touches two of them. The old status text is planted so that the empty one found after
  // accepting shows that the mission cleared it.
  void SetUp() override {
    MissionFlow::SetUp();
    mission = AddMission<game::Mission3>(3, 120);
    pickUp = Point("PickUp", MissionObject(3), {300, 0, 80}, "DeliveryGO");
    delivery = Point("Delivery", MissionObject(3), {380, 0, 80}, "DeliveryPoint");
    other = Point("Kiosk", MissionObject(3), {300, 0, 160}, "TakePoint");
    mission->objectToDelivery = pickUp;
    mission->deliveryPoint = delivery;
    gui->missionStatus[2]->text = "old";
  }
  game::Navigator* Arrow() const { return navigator->GetComponent<game::Navigator>(); }

  game::Mission3* mission = nullptr;
  GameObject* pickUp = nullptr;
  GameObject* delivery = nullptr;
  GameObject* other = nullptr;
};

TEST_F(Mission3Test, TheDeliveryPointOpensOnlyAfterThePickUpAndTheArrowShowsTheWay) {
  Accept(3);
  EXPECT_TRUE(pickUp->activeSelf());
  EXPECT_FALSE(delivery->activeSelf());
  EXPECT_EQ(Status(3), "");
  EXPECT_TRUE(navigator->activeSelf());
  EXPECT_EQ(Arrow()->target.get(), pickUp);

  DriveTo(delivery->transform().position());  // still inactive: nothing
  DriveTo(other);                              // a tag of no concern here
  EXPECT_FALSE(Won());
  EXPECT_TRUE(pickUp->activeSelf());

  DriveTo(pickUp);
  EXPECT_FALSE(pickUp->activeSelf());
  EXPECT_TRUE(delivery->activeSelf());
  EXPECT_EQ(Arrow()->target.get(), delivery);
  // The arrow must have taken over the new target's position too, not just the reference to it.
  EXPECT_TRUE(platform::ApproxEqual(Arrow()->targetCalc, {380, 0, 80}));
  EXPECT_FALSE(Won());

  DriveTo(delivery);
  ASSERT_TRUE(Won());
  EXPECT_EQ(TextOn(award), "+120");
  // With the goal reached there is nothing left to point at.
  EXPECT_FALSE(navigator->activeSelf());
  Continue(true);
  EXPECT_EQ(Money(), 120);
  // Its panel does not slide out; the controller switches it off later.
  auto* panel = missionPanels[2]->GetComponent<game::TranslatingPanel>();
  // The end position is still the resting one, unlike the panels of the first two missions, which
  // are sent to the hidden one.
  EXPECT_EQ(panel->end, game::TranslatingPanel::kRest);
  Seconds(1.25);
  EXPECT_FALSE(missionPanels[2]->activeSelf());
}

TEST_F(Mission3Test, WonAndAcceptedAgainItStartsAtThePickUpAndTheDeliveryPaysOnlyAfterIt) {
  Accept(3);
  DriveTo(pickUp);
  DriveTo(delivery);
  ASSERT_TRUE(Won());
  Continue(true);
  Away();
  Seconds(1.3);

  Accept(3);
  EXPECT_TRUE(pickUp->activeSelf());
  EXPECT_FALSE(delivery->activeSelf());
  EXPECT_TRUE(navigator->activeSelf());
  EXPECT_EQ(Arrow()->target.get(), pickUp);
  DriveTo(delivery->transform().position());  // closed until the pick-up
  // The car stood where the delivery point had paid the first time, so this shows that the set-up
  // closed it again.
  EXPECT_FALSE(Won());
  Seconds(1.1);  // the pick-up fired last time; it re-arms a second after the set-up
  DriveTo(pickUp);
  EXPECT_TRUE(delivery->activeSelf());
  Seconds(1.1);  // the delivery point fired last time; it re-arms once open
  DriveTo(delivery);
  ASSERT_TRUE(Won());
  Continue(true);
  // Two deliveries at 120 each.
  EXPECT_EQ(Money(), 240);
}

// ---- what the three share -------------------------------------------------------

TEST(Missions1To3, ContinuingWithoutTheRewardPaysNothing) {
  // The missions are added bare, without goals, and left straight after accepting, so the payout
  // depends on the flag given to the continue step alone.
  for (int n = 1; n <= 3; ++n) {
    struct World : MissionFlow {
      void TestBody() override {}
    } world;
    world.SetUp();
    switch (n) {
      case 1: world.AddMission<game::Mission1>(1, 50); break;
      case 2: world.AddMission<game::Mission2>(2, 50); break;
      default: world.AddMission<game::Mission3>(3, 50); break;
    }
    world.Accept(n);
    world.Continue(false);
    world.Seconds(1.5);
    EXPECT_EQ(world.Money(), 0) << n;
    // -1 is what the reader returns when no amount is stored: the mission must not write even an
    // unchanged 0.
    EXPECT_EQ(world.StoredMoney(), -1) << n;
    EXPECT_FALSE(world.MissionObject(n)->activeSelf()) << n;
  }
}

}  // namespace
