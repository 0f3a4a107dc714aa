#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "traffic_fixture.h"
#include "platform/core/world.h"

namespace {

using traffic_testing::TrafficCar;
using traffic_testing::TrafficWorld;
using traffic_testing::kCarLength;
using traffic_testing::kZoneReach;

// Half a frame either side of the exact stopping point, at 5 m/s.
constexpr float kWithinAStep = 0.15f;

class TrafficMoveTest : public TrafficWorld {
 public:
  // The car drives up to a player standing in its lane and stops for it.
  void StopFor(const TrafficCar& car, float playerRearX) {
    // Travel time plus half a second of slack: from 0, with the player's rear at 20, the car has
    // 14 m to go, so 2.8 s plus 0.5 s. The speed is read at the call, so the car must already be
    // driving at it. A failed ASSERT ends this helper alone; the calling test runs on.
    Seconds((StopsBefore(playerRearX) - car.x()) / car.speed() + 0.5);
    ASSERT_TRUE(car.braked());
    ASSERT_TRUE(car.paused());
    EXPECT_NEAR(car.x(), StopsBefore(playerRearX), kWithinAStep);
  }
};

TEST_F(TrafficMoveTest, ACarStopsForThePlayerAndDrivesOnASecondAfterItLeaves) {
  TrafficCar car = Car("Traffic", 0);
  platform::GameObject* player = Player(20);
  StopFor(car, 20);
  EXPECT_FALSE(car.wheels->enabled());
  const float stoppedAt = car.x();
  Seconds(10);
  EXPECT_TRUE(car.braked());
  EXPECT_EQ(car.x(), stoppedAt);

  player->transform().SetPosition({20, 0, 30});  // drives off sideways
  Seconds(0.9);
  EXPECT_TRUE(car.braked());
  EXPECT_EQ(car.x(), stoppedAt);
  Seconds(0.2);
  EXPECT_FALSE(car.braked());
  EXPECT_FALSE(car.paused());
  EXPECT_TRUE(car.wheels->enabled());
  Seconds(1);
  EXPECT_NEAR(car.x(), stoppedAt + 5.4f, 0.3f) << "at its own speed again";
}

TEST_F(TrafficMoveTest, AFrozenGameHoldsTheWaitBeforeDrivingOn) {
  TrafficCar car = Car("Traffic", 0);
  platform::GameObject* player = Player(20);
  StopFor(car, 20);
  player->transform().SetPosition({20, 0, 30});
  Seconds(0.5);
  engine.time().SetTimeScale(kFrozen);
  // At this time scale 30 s of frames add next to nothing to game time, so the wait still stands
  // at 0.5 s and reaches 0.9 s after the 0.4 s below.
  Seconds(30);
  EXPECT_TRUE(car.braked());
  engine.time().SetTimeScale(1);
  Seconds(0.4);
  EXPECT_TRUE(car.braked()) << "the second goes on from where it stood";
  Seconds(0.2);
  EXPECT_FALSE(car.braked());
}

TEST_F(TrafficMoveTest, MeetingAMovingCarSplitsTheSpeedsOnce) {
  // A's zone already reaches B's rear; B pulls away at the difference and
  // the two never meet again.
  TrafficCar a = Car("A", 0);
  TrafficCar b = Car("B", 7.5f);
  Seconds(3);
  EXPECT_FLOAT_EQ(a.speed(), 4.75f);
  EXPECT_FLOAT_EQ(b.speed(), 5.25f);
  EXPECT_FALSE(a.braked());
  EXPECT_FALSE(b.braked());
  // The cars part at 0.5 m/s, so 3 s widen the gap from 7.5 m to 9 m. A's zone loses B once the
  // gap passes 8 m, after about 1 s.
  EXPECT_NEAR(b.x() - a.x(), 7.5f + 3 * 0.5f, 0.1f);
}

// Head-on, the two zones meet before either reaches the other's body: each
// car counts the other's zone as that car, and the speeds split then.
TEST_F(TrafficMoveTest, CarsMeetingHeadOnMeetWhenTheirZonesDo) {
  const float zonesMeetAt = 2 * (kCarLength / 2 + kZoneReach);  // 12 m between the centres
  const float bodyInZoneAt = kCarLength + kZoneReach;           // 8 m
  TrafficCar a = Car("A", 0, 0, 5);
  TrafficCar b = Car("B", zonesMeetAt + 4, 0, 5, Facing::Down);  // closing at 10 m/s
  Seconds(0.6);
  const float gap = b.x() - a.x();
  ASSERT_LT(gap, zonesMeetAt);
  ASSERT_GT(gap, bodyInZoneAt);
  // Each splits around the other's speed, one after the other.
  EXPECT_FLOAT_EQ(std::min(a.speed(), b.speed()), 4.5f) << "gap " << gap;
  EXPECT_FLOAT_EQ(std::max(a.speed(), b.speed()), 5) << "gap " << gap;
  EXPECT_FALSE(a.braked() || b.braked());
}

// The car ahead hears the zone of the car behind touching its body; that is
// nothing in its own zone, so only the car behind splits the speeds.
TEST_F(TrafficMoveTest, AZoneTouchingACarsBodyFromBehindIsNothingInItsZone) {
  TrafficCar behind = Car("Behind", 0, 0, 6);
  TrafficCar ahead = Car("Ahead", 10, 0, 4);
  Seconds(1.5);
  EXPECT_FLOAT_EQ(behind.speed(), 3.75f);
  EXPECT_FLOAT_EQ(ahead.speed(), 4.25f);
}

TEST_F(TrafficMoveTest, TheCarBehindNeverGoesBelowOneMetreASecondInASplit) {
  struct Case {
    float ahead;   // the car ahead's speed when they meet
    float behind;  // this car's speed after the split
  };
  // The car behind takes the other's speed less 0.25, whatever its own 3 was: 5 gives 4.75. For
  // 1.2 that would be 0.95, so it is held at 1; a car ahead at 0.6 is already below that floor,
  // and the one behind then matches it.
  const Case cases[] = {{5, 4.75f}, {1.2f, 1}, {1, 1}, {0.6f, 0.6f}};
  float lane = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("ahead at " + std::to_string(c.ahead));
    TrafficCar behind = Car("Behind", 0, lane, 3);
    TrafficCar ahead = Car("Ahead", 7.5f, lane, c.ahead);
    lane += 20;
    Frames(2);
    EXPECT_FLOAT_EQ(behind.speed(), c.behind);
    EXPECT_FLOAT_EQ(ahead.speed(), c.ahead + 0.25f);
  }
}

TEST_F(TrafficMoveTest, ACarStopsBehindACarStoppedForThePlayer) {
  TrafficCar front = Car("Front", 10);
  TrafficCar back = Car("Back", 0);
  platform::GameObject* player = Player(40);
  StopFor(front, 40);
  // The back car drives on until its zone reaches the stopped car's rear.
  Seconds(2);
  EXPECT_TRUE(back.braked());
  EXPECT_NEAR(back.x(), StopsBefore(front.x() - traffic_testing::kCarLength / 2), kWithinAStep);
  EXPECT_FLOAT_EQ(back.speed(), 5) << "a stopped car is not met with a split";

  player->transform().SetPosition({40, 0, 30});
  // Front starts after 1 s and soon clears Back's zone, which is when Back's own second begins.
  // Back is thus due a little after 2 s, just inside the 2.1 s reached below.
  Seconds(1.1);
  EXPECT_FALSE(front.braked());
  EXPECT_TRUE(back.braked()) << "the back car waits its own second once the front one has gone";
  Seconds(1);
  EXPECT_FALSE(back.braked());
  EXPECT_FALSE(back.paused());
}

TEST_F(TrafficMoveTest, WithTwoBlockersTheFirstToLeaveStartsTheDriveOn) {
  TrafficCar car = Car("Traffic", 0);
  // Two blockers side by side across the zone's width.
  platform::GameObject* player = Player(20, 0.5f);
  // Player() tags this one "Player" as well, so both count as blockers. At 0.8 m wide the boxes
  // leave 0.2 m between them and both fit within the zone.
  platform::GameObject* trailer = Player(20, -0.5f, "Trailer");
  for (platform::GameObject* blocker : {player, trailer})
    blocker->GetComponent<platform::BoxCollider>()->size = {traffic_testing::kCarLength, 1.5f, 0.8f};
  StopFor(car, 20);
  player->transform().SetPosition({20, 0, 30});
  Seconds(1.1);
  EXPECT_FALSE(car.braked());
  EXPECT_FALSE(car.paused()) << "drives on with the second blocker still in its zone";
}

TEST_F(TrafficMoveTest, ABlockerBackWithinTheSecondHoldsTheCar) {
  TrafficCar car = Car("Traffic", 0);
  platform::GameObject* player = Player(20);
  StopFor(car, 20);
  player->transform().SetPosition({20, 0, 30});
  Seconds(0.5);
  // Centre 22 puts the rear back at 20, inside the zone with half the wait gone. If the old wait
  // ran on, the car would start during the next 3 s.
  player->transform().SetPosition({22, 0, 0});
  Seconds(3);
  EXPECT_TRUE(car.braked());
  EXPECT_TRUE(car.paused());
  player->transform().SetPosition({22, 0, 30});
  Seconds(1.1);
  EXPECT_FALSE(car.braked());
}

TEST_F(TrafficMoveTest, AfterTheMoversOwnResumeTheCarBrakesAgainForThePlayer) {
  TrafficCar car = Car("Traffic", 0);
  platform::GameObject* player = Player(20);
  StopFor(car, 20);
  // The player's car vanishes without leaving: switched off, it ends its overlaps silently.
  player->SetActive(false);
  Seconds(game::TrafficMove::kBrakeHoldSeconds + 1);
  EXPECT_FALSE(car.paused()) << "the mover drove on by itself";
  // The rear lands 8 m ahead of the car's centre, 2 m beyond its zone, so the car meets the player
  // anew after about 0.4 s.
  player->transform().SetPosition({car.x() + 10, 0, 0});
  player->SetActive(true);
  Seconds(2);
  EXPECT_TRUE(car.braked());
  EXPECT_TRUE(car.paused());
  EXPECT_FALSE(car.wheels->enabled());
}

TEST_F(TrafficMoveTest, AnUntaggedColliderAndAZoneOfThePlayersCarCountForNothing) {
  TrafficCar car = Car("Traffic", 0);
  platform::GameObject* post = engine.CreateObject("Post");
  post->transform().SetPosition({10, 0, 0});
  post->AddComponent<platform::BoxCollider>();  // untagged
  platform::GameObject* sensor = Player(20);
  sensor->GetComponent<platform::BoxCollider>()->isTrigger = true;  // a sensing zone of the player's car
  Seconds(6);
  EXPECT_FALSE(car.braked());
  EXPECT_GT(car.x(), 25);
}

TEST_F(TrafficMoveTest, TakesItsPartsOnItsFirstFrame) {
  TrafficCar car = Car("Traffic", 0);
  platform::GameObject* player = Player(100);
  // Set before the first frame, by whose end the squared range must hold 30 * 30 = 900.
  car.move->maxRange = 30;
  Frames(1);
  EXPECT_EQ(car.move->sm.get(), car.mover);
  EXPECT_EQ(car.move->carMesh.get(), car.body);
  EXPECT_EQ(car.move->wheels.get(), car.wheels);
  EXPECT_EQ(car.move->player.get(), player);
  EXPECT_EQ(car.move->myTrans.get(), &car.root->transform());
  EXPECT_FLOAT_EQ(car.move->maxRangeX2, 900);
  EXPECT_TRUE(car.move->moving);
}

TEST_F(TrafficMoveTest, NothingRunsTheDistanceCheckButItHidesAndShowsTheCar) {
  TrafficCar car = Car("Traffic", 0);
  Player(500, 50);
  car.move->maxRange = 30;
  Seconds(2);
  EXPECT_TRUE(car.body->activeSelf()) << "far from the player, the car still drives and shows";
  EXPECT_GT(car.x(), 9);

  car.move->CheckDistance();
  EXPECT_FALSE(car.move->moving);
  EXPECT_FALSE(car.body->activeSelf());
  EXPECT_TRUE(car.paused());
  car.move->maxRange = 1000;
  // The squared copy was filled on the first frame, so both values are changed together; the
  // player, some 494 m away, is then in range.
  car.move->maxRangeX2 = 1000 * 1000;
  car.move->CheckDistance();
  EXPECT_TRUE(car.move->moving);
  EXPECT_TRUE(car.body->activeSelf());
  EXPECT_FALSE(car.paused());
}

}  // namespace
