/*
 * Plays missions 4 and 5 from acceptance to payout in a simulated scene. Cars are put straight
 * onto trigger points and a few frames run so that physics fires the cubes; the tests then read
 * status line, navigator, camera, timer and money. SetUp hangs the points under the mission object
 * and wires them into the mission before a test accepts it. A fired cube needs a second to re-arm
 * and a continued mission is torn down after 1.2 s of game time, so replays must wait between
 * steps.
 */
#include <gtest/gtest.h>

#include "mission_flow.h"
#include "missions/mission4.h"
#include "missions/mission5.h"
#include "platform/core/world.h"

namespace {

using missions_testing::MissionFlow;
using platform::GameObject;
using platform::Vec3;
using platform::VehicleController;

// ---- mission 4: the found car -----------------------------------------------

// Mission point 4 at (400, 0, 0); the found car parks at (405, 0, 100) beside
// the take point at (400, 0, 100); the delivery point is at (600, 0, 100).
class Mission4Test : public MissionFlow {
 public:
  void SetUp() override {
    MissionFlow::SetUp();
    mission = AddMission<game::Mission4>(4, 400);
    GameObject* object = MissionObject(4);
    takePoint = Point("TakePoint", object, {400, 0, 100}, "TakePoint");
    deliveryPoint = Point("DeliveryPoint", object, {600, 0, 100}, "DeliveryPoint");
    foundCar = engine.CreateObject("Velmo", object);
    // The delivery point answers to this tag; a traffic car tagged "car" is ignored at the same
    // spot.
    foundCar->SetTag("Player");
    // Starts far from the parking place, so finding it at (405, 0, 100) later proves that the
    // acceptance moved it.
    foundCar->transform().SetPosition({0, 0, -300});
    foundCar->AddComponent<platform::RigidBody>();
    foundCar->AddComponent<platform::BoxCollider>();
    foundDrive = foundCar->AddComponent<VehicleController>();
    parking = engine.CreateObject("Parking");
    parking->transform().SetPosition({405, 0, 100});
    // A 90 degree yaw turns forward from +z to +x, the (1, 0, 0) that the parking test expects.
    parking->transform().SetEulerAngles({0, 90, 0});
    gate = engine.CreateObject("Gate");
    mission->missionIcon = MissionPoint(4);
    mission->startPoint = parking;
    mission->carToDelivery = foundCar;
    mission->takePoint = takePoint;
    mission->deliveryPoint = deliveryPoint;
    mission->closedContainer = gate;
    playerDrive = car->GetComponent<VehicleController>();
  }

  // Call only after Accept, which opens the take point. The player's car is left standing in it.
  void TakeOver() {
    Seconds(1.1);  // the take point's cube re-arms a second after the set-up
    DriveTo(takePoint);
  }
  void Deliver() { DriveTo(foundCar, deliveryPoint->transform().position()); }
  // The delivery point fired in an earlier attempt answers again 1 s after it opened.
  void DeliverOnceReArmed() {
    // Keeps the found car clear of the delivery cube during the wait, so that Deliver is a fresh
    // entry into an armed cube.
    DriveTo(foundCar, {0, 0, -300});
    Seconds(1.1);
    Deliver();
  }
  // What every acceptance sets up: the found car parked, out of the driver's
  // hands, beside its open take point.
  void ExpectTheSearchSetUp() const {
    EXPECT_FALSE(mission->missionLosed);
    EXPECT_EQ(Status(4), "Find Velmo In City");
    EXPECT_TRUE(platform::ApproxEqual(foundCar->transform().position(), {405, 0, 100}));
    EXPECT_FALSE(foundDrive->readUserInput);
    EXPECT_TRUE(takePoint->activeSelf());
    EXPECT_FALSE(deliveryPoint->activeSelf());
  }
  // The user's pedal, as it reaches every car's drive controller.
  void HoldGas(float gas) {
    // Both cars get the same pedal, so which one moves depends on who holds the controls and not
    // on who received the input.
    playerDrive->gasInput = gas;
    foundDrive->gasInput = gas;
  }
  bool DrivingHudShown() const {
    return carButtons[0]->activeSelf() && carButtons[1]->activeSelf() && resetBtn->activeSelf() &&
           speedText->activeSelf() && game->calcSpeed;
  }
  // Not the negation of DrivingHudShown: with only the speed text left on, both return false, so a
  // half-switched HUD fails either expectation.
  bool DrivingHudHidden() const {
    return !carButtons[0]->activeSelf() && !carButtons[1]->activeSelf() && !resetBtn->activeSelf() &&
           !speedText->activeSelf() && !game->calcSpeed;
  }
  // Control means more than the input flag: a kinematic body would not respond to the pedal, so
  // the player's body has to be dynamic again too.
  bool ControlWithPlayer() const {
    return playerDrive->readUserInput && !foundDrive->readUserInput && !Body(0)->isKinematic;
  }
  // The cast lets const helpers such as ControlWithPlayer use the base accessor. Index 0 is the
  // player's car.
  platform::RigidBody* Body(int i) const { return const_cast<Mission4Test*>(this)->MissionsScene::Body(i); }

  game::Mission4* mission = nullptr;
  GameObject* takePoint = nullptr;
  GameObject* deliveryPoint = nullptr;
  GameObject* foundCar = nullptr;
  VehicleController* foundDrive = nullptr;
  VehicleController* playerDrive = nullptr;
  GameObject* parking = nullptr;
  GameObject* gate = nullptr;
};

TEST_F(Mission4Test, TheSearchParksTheFoundCarRepairedAndOutOfTheDriversHands) {
  // Damage and speed are set before the acceptance, so the zeros checked below show that the
  // mission resets them.
  foundDrive->damageAmount = 0.5f;
  foundCar->GetComponent<platform::RigidBody>()->velocity = {3, 0, 0};
  Accept(4);
  EXPECT_EQ(Status(4), "Find Velmo In City");
  EXPECT_TRUE(platform::ApproxEqual(foundCar->transform().position(), {405, 0, 100}));
  EXPECT_TRUE(platform::ApproxEqual(foundCar->transform().forward(), {1, 0, 0}));
  EXPECT_EQ(foundCar->GetComponent<platform::RigidBody>()->velocity, Vec3::Zero());
  EXPECT_FALSE(foundDrive->readUserInput);
  EXPECT_EQ(foundDrive->damageAmount, 0);
  EXPECT_TRUE(takePoint->activeSelf());
  EXPECT_FALSE(deliveryPoint->activeSelf());
  EXPECT_FALSE(navigator->activeSelf());
  EXPECT_FALSE(timer->startTimer);
  EXPECT_TRUE(ControlWithPlayer());
  EXPECT_FALSE(followCamera->target);  // it follows the car the user drives
}

TEST_F(Mission4Test, TheDeliveryPointAnswersOnlyAfterTheTakeOverAndOnlyToThePlayersTag) {
  Accept(4);
  // Lets the re-arm second pass, so an unarmed cube cannot be the reason why the closed delivery
  // point stays silent.
  Seconds(1.1);
  DriveTo(deliveryPoint->transform().position());
  EXPECT_FALSE(Won());
  EXPECT_EQ(Status(4), "Find Velmo In City");
  Away();
  TakeOver();
  // Has a body and a collider like the found car, which leaves the tag as the difference that
  // matters to the delivery point.
  GameObject* traffic = engine.CreateObject("Traffic");
  traffic->SetTag("car");
  traffic->AddComponent<platform::RigidBody>();
  traffic->AddComponent<platform::BoxCollider>();
  DriveTo(traffic, deliveryPoint->transform().position());
  EXPECT_FALSE(Won());
  Deliver();
  EXPECT_TRUE(Won());
}

TEST_F(Mission4Test, TheTakeOverHandsTheControlsAndTheCameraToTheFoundCarAndStartsTheClock) {
  // Differs from the 60 in the status text, so the timer check below shows that the clock takes
  // its limit from this field.
  mission->timeToWin = 45;
  Accept(4);
  // Gives the take-over some motion to cancel; with a car at rest the zero velocity check would
  // prove nothing.
  Body(0)->velocity = {0, 0, 4};
  TakeOver();
  EXPECT_FALSE(takePoint->activeSelf());
  EXPECT_TRUE(deliveryPoint->activeSelf());
  EXPECT_FALSE(gate->activeSelf());
  EXPECT_EQ(Status(4), "Gone Velmo in 60 sec");
  EXPECT_TRUE(timer->startTimer);
  // The tolerance covers the frames DriveTo runs after the cube has fired, when the clock is
  // already counting.
  EXPECT_NEAR(timer->timeLeft, 45, 0.05);
  EXPECT_FALSE(playerDrive->readUserInput);
  EXPECT_TRUE(foundDrive->readUserInput);
  EXPECT_TRUE(Body(0)->isKinematic);
  EXPECT_EQ(Body(0)->velocity, Vec3::Zero());
  EXPECT_EQ(followCamera->view(), 1);
  EXPECT_EQ(followCamera->target.get(), foundCar);
  EXPECT_TRUE(DrivingHudHidden());
  EXPECT_TRUE(navigator->activeSelf());
  EXPECT_EQ(navigator->GetComponent<game::Navigator>()->target.get(), deliveryPoint);
  // The end value is where the panel is heading. It is still sliding in at this moment, hence the
  // check on isMoving as well.
  EXPECT_EQ(timerPanel->end, game::TranslatingPanel::kRest);
  EXPECT_TRUE(timerPanel->isMoving);

  // The pedal now drives the found car; the player's car stands where it was.
  const Vec3 playerAt = car->transform().position();
  // Read before the pedal goes down, so the distance below is covered under power and does not
  // include the parking move.
  const Vec3 foundAt = foundCar->transform().position();
  HoldGas(1);
  Seconds(1);
  EXPECT_GT(foundDrive->speedKmh(), 10);
  EXPECT_GT(platform::Distance(foundCar->transform().position(), foundAt), 1.5f);
  EXPECT_EQ(car->transform().position(), playerAt);
  // Measures the angle between the camera's view direction and the line to the found car, which
  // proves that the camera turned to it and did not merely store it as target.
  const Vec3 toFound = foundCar->transform().position() - camera->transform().position();
  EXPECT_LT(platform::Angle(camera->transform().forward(), toFound), 15);
}

TEST_F(Mission4Test, ContinuingAfterTheWinPaysAndGivesTheControlsBack) {
  Accept(4);
  TakeOver();
  Deliver();
  ASSERT_TRUE(Won());
  EXPECT_EQ(Status(4), "");
  EXPECT_EQ(TextOn(award), "+400");
  Continue(true);
  // Both the running balance and the stored one must hold the award after Continue.
  EXPECT_EQ(Money(), 400);
  EXPECT_EQ(StoredMoney(), 400);
  EXPECT_TRUE(ControlWithPlayer());
  EXPECT_EQ(followCamera->target.get(), car);
  EXPECT_EQ(followCamera->view(), 1);  // no switch back is sent
  EXPECT_TRUE(DrivingHudShown());
  EXPECT_EQ(timerPanel->end, game::TranslatingPanel::kHidden);
  EXPECT_TRUE(gate->activeSelf());
  // Its own panel is not slid out; the controller switches it off later.
  EXPECT_EQ(missionPanels[3]->GetComponent<game::TranslatingPanel>()->end, game::TranslatingPanel::kRest);

  // The 1.3 s of gas serves two checks: the player's car has time to move under its own power, and
  // the 1.2 s teardown delay runs out, so the mission object is off.
  const Vec3 playerAt = car->transform().position();
  HoldGas(1);
  Seconds(1.3);
  EXPECT_GT(platform::Distance(car->transform().position(), playerAt), 1.5f);
  EXPECT_FALSE(MissionObject(4)->activeSelf());
}

TEST_F(Mission4Test, WonAndAcceptedAgainTheSearchStartsAfreshAndTheSecondDeliveryPaysAgain) {
  Accept(4);
  TakeOver();
  Deliver();
  ASSERT_TRUE(Won());
  Continue(true);
  Away();
  // Outlasts both the 1 s re-arm of the mission point and the 1.2 s teardown, so the second
  // acceptance starts from a mission object that is switched off.
  Seconds(1.3);

  Accept(4);
  ExpectTheSearchSetUp();
  EXPECT_TRUE(ControlWithPlayer());
  TakeOver();
  EXPECT_TRUE(foundDrive->readUserInput);
  // The first run already fired this delivery cube, so a plain Deliver would come before it has
  // re-armed.
  DeliverOnceReArmed();
  ASSERT_TRUE(Won());
  Continue(true);
  EXPECT_EQ(Money(), 800);
}

TEST_F(Mission4Test, ALostDeliveryCannotBeWonAndTheRetryStartsTheSearchAgain) {
  // Short enough to run out at the take point: the clock starts at the take-over, and the 2.1 s
  // wait below passes it by 0.1 s.
  mission->timeToWin = 2;
  Accept(4);
  TakeOver();
  Seconds(2.1);
  ASSERT_TRUE(Lost());
  EXPECT_TRUE(mission->missionLosed);
  EXPECT_FALSE(navigator->activeSelf());
  Continue(false);
  EXPECT_EQ(Money(), 0);
  EXPECT_TRUE(ControlWithPlayer());
  EXPECT_EQ(followCamera->target.get(), car);
  EXPECT_TRUE(DrivingHudShown());
  EXPECT_EQ(timerPanel->end, game::TranslatingPanel::kHidden);
  EXPECT_TRUE(gate->activeSelf());
  // Falls inside the 1.2 s before teardown, while the mission object is still on, so the lost
  // state has to keep the delivery from counting.
  Deliver();  // too late
  EXPECT_FALSE(winGui->activeSelf());

  // The player's car moves under physics again.
  Body(0)->velocity = car->transform().forward() * 5;
  // At 5 m/s for 0.2 s the car covers about 1 m; the 0.5 m bound leaves room for drag, while a
  // body left kinematic would not get there.
  const Vec3 playerAt = car->transform().position();
  Seconds(0.2);
  EXPECT_GT(platform::Distance(car->transform().position(), playerAt), 0.5f);

  Away();
  // Together with the 0.2 s above this exceeds the 1.2 s teardown delay counted from Continue, and
  // the mission point has re-armed by then.
  Seconds(1.2);
  EXPECT_FALSE(CubeOf(MissionPoint(4))->triggered);
  ASSERT_FALSE(MissionObject(4)->activeSelf());
  Accept(4);
  ExpectTheSearchSetUp();
  // Gives the retry a roomy limit, since the wait in DeliverOnceReArmed alone uses 1.1 s of the
  // clock.
  mission->timeToWin = 60;
  TakeOver();
  EXPECT_FALSE(playerDrive->readUserInput);
  EXPECT_EQ(followCamera->target.get(), foundCar);
  DeliverOnceReArmed();  // reached too late last time
  ASSERT_TRUE(Won());
  Continue(true);
  EXPECT_EQ(Money(), 400);
}

// ---- mission 5: the girlfriend ---------------------------------------------------

// Mission point 5 at (500, 0, 0); the take point, three checkpoints and home
// lie along z.
class Mission5Test : public MissionFlow {
 public:
  void SetUp() override {
    MissionFlow::SetUp();
    mission = AddMission<game::Mission5>(5, 500);
    GameObject* object = MissionObject(5);
    takePoint = Point("Girlfriend", object, {500, 0, 60}, "TakePoint");
    for (int i = 0; i < 3; ++i) {
      // The checkpoints stand at z = 120, 180 and 240. With cubes 3 m wide and 60 m between them,
      // a car put on one cannot touch its neighbour.
      GameObject* cp = Point("Checkpoint" + std::to_string(i), object, {500, 0, 120.0f + 60.0f * static_cast<float>(i)}, "Checkpoint");
      checkpoints.push_back(cp);
      // The order of this list is the order in which the mission opens the checkpoints.
      mission->checkpoints.push_back(cp);
    }
    home = Point("Home", object, {560, 0, 300}, "DeliveryPoint");
    mission->takePoint = takePoint;
    mission->deliveryPoint = home;
  }
  GameObject* Aim() const { return navigator->GetComponent<game::Navigator>()->target.get(); }

  game::Mission5* mission = nullptr;
  GameObject* takePoint = nullptr;
  std::vector<GameObject*> checkpoints;
  GameObject* home = nullptr;
};

TEST_F(Mission5Test, MeetDriveThroughTheCheckpointsInOrderAndBringHerHome) {
  Accept(5);
  EXPECT_EQ(Status(5), "Meet Your Girlfriend");
  EXPECT_TRUE(navigator->activeSelf());
  EXPECT_EQ(Aim(), takePoint);
  for (GameObject* cp : checkpoints) EXPECT_FALSE(cp->activeSelf()) << cp->name();
  EXPECT_FALSE(home->activeSelf());

  // The take point must bring this speed to zero yet leave the body dynamic, because here the
  // player goes on driving the same car.
  Body(0)->velocity = {0, 0, 8};
  DriveTo(takePoint);
  EXPECT_EQ(Status(5), "drive girlfriend in the city");
  EXPECT_FALSE(takePoint->activeSelf());
  EXPECT_EQ(Body(0)->velocity, Vec3::Zero());
  EXPECT_FALSE(Body(0)->isKinematic);
  EXPECT_EQ(timeScale(), 1);
  EXPECT_EQ(Aim(), checkpoints[0]);

  // What must hold once the given checkpoint has been reached: the status line and whether home is
  // open.
  struct Step {
    int checkpoint;
    const char* status;
    bool homeOpen;
  };
  const Step steps[] = {{0, "drive girlfriend in the city", false},
                        {1, "drive girlfriend in the city", false},
                        {2, "bring girlfriend to home", true}};
  for (const Step& s : steps) {
    const size_t i = static_cast<size_t>(s.checkpoint);
    // Exactly one checkpoint is open at a time: in the second round, only index 1.
    for (size_t j = 0; j < checkpoints.size(); ++j) EXPECT_EQ(checkpoints[j]->activeSelf(), j == i) << i << " " << j;
    // Tries the following checkpoint too early: in the first round the car visits index 1 and
    // curCheckpoint stays 0, then index 0 raises it to 1. The last checkpoint has no follower to
    // try.
    if (i + 1 < checkpoints.size()) {
      DriveTo(checkpoints[i + 1]->transform().position());  // the one after is not open yet
      EXPECT_EQ(mission->curCheckpoint, s.checkpoint);
    }
    DriveTo(checkpoints[i]);
    EXPECT_EQ(mission->curCheckpoint, s.checkpoint + 1);
    EXPECT_EQ(Status(5), s.status) << i;
    EXPECT_EQ(home->activeSelf(), s.homeOpen) << i;
    // In the last round homeOpen selects home, so checkpoints[3], which does not exist, is not
    // evaluated.
    EXPECT_EQ(Aim(), s.homeOpen ? home : checkpoints[i + 1]) << i;
  }
  EXPECT_FALSE(Won());
  DriveTo(home);
  ASSERT_TRUE(Won());
  EXPECT_EQ(Status(5), "");
  EXPECT_EQ(TextOn(award), "+500");
  Continue(true);
  EXPECT_EQ(Money(), 500);
  EXPECT_EQ(StoredMoney(), 500);
}

TEST_F(Mission5Test, WonAndAcceptedAgainSheIsMetAfreshAndHomePaysOnlyAfterTheCheckpoints) {
  Accept(5);
  DriveTo(takePoint);
  // No waits are needed on this first run because none of these cubes has fired before.
  for (GameObject* cp : checkpoints) DriveTo(cp);
  DriveTo(home);
  ASSERT_TRUE(Won());
  Continue(true);
  Away();
  // Lets the 1.2 s teardown finish, so the next acceptance switches the mission object on anew.
  Seconds(1.3);

  Accept(5);
  EXPECT_EQ(Status(5), "Meet Your Girlfriend");
  EXPECT_EQ(mission->curCheckpoint, 0);
  EXPECT_TRUE(takePoint->activeSelf());
  EXPECT_FALSE(home->activeSelf());
  for (GameObject* cp : checkpoints) EXPECT_FALSE(cp->activeSelf()) << cp->name();
  EXPECT_EQ(Aim(), takePoint);
  DriveTo(home->transform().position());  // closed until the last checkpoint
  EXPECT_FALSE(Won());
  Seconds(1.1);  // every point fired last time; each re-arms once open
  DriveTo(takePoint);
  for (GameObject* cp : checkpoints) {
    // One long wait before the loop would not do: a checkpoint opens when the previous one is
    // reached, and its re-arm second starts only then.
    Seconds(1.1);
    DriveTo(cp);
  }
  EXPECT_EQ(Status(5), "bring girlfriend to home");
  Seconds(1.1);
  DriveTo(home);
  ASSERT_TRUE(Won());
  Continue(true);
  EXPECT_EQ(Money(), 1000);
}

}  // namespace
