/*
 * Drives a car round a 10 m square with WaypointMover and checks where it stands, which way it
 * faces and which waypoint it heads for after a given time. SquareDrive holds the engine, the car
 * and its path, and Seconds() advances the whole game in fixed frames, so a test alternates
 * between changing the mover or the scene and letting time run. Near() allows a tolerance because
 * frames and physics steps don't line up. The expected distances rest on the mover's default speed
 * of 5 m/s, which the fixture doesn't set.
 */
#include "platform/path/waypoint_mover.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/engine/behaviour.h"

namespace {

using platform::GameObject;
using platform::Vec3;
using platform::WaypointMover;

// A frame is shorter than a physics step (0.1 m at 5 m/s is 0.02 s), so some frames run no step
// and a position can lag behind the clock.
constexpr double kDt = 1.0 / 60;
// A physics step moves a mover at 5 m/s 0.1 m; positions are checked to a step and a half.
constexpr float kOneStepAt5 = 0.15f;

::testing::AssertionResult Near(Vec3 seen, Vec3 wanted, float within) {
  if ((seen - wanted).Length() <= within) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "at (" << seen.x << ", " << seen.y << ", " << seen.z << "), wanted ("
                                       << wanted.x << ", " << wanted.y << ", " << wanted.z << ")";
}

// A car driving a 10 m square, corners in this order, from the origin (its last corner).
struct SquareDrive {
  platform::Engine engine;
  GameObject* car = nullptr;
  WaypointMover* mover = nullptr;

  explicit SquareDrive(bool loop = true) {
    car = engine.CreateObject("Car");
    mover = car->AddComponent<WaypointMover>();
    mover->loop = loop;
    const Vec3 corners[] = {{10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 0}};
    for (Vec3 corner : corners) {
      // The path refers to live objects, not to copied positions, so a test can move or destroy a
      // corner during the drive.
      GameObject* point = engine.CreateObject("Point");
      point->transform().SetPosition(corner);
      mover->path.emplace_back(point);
    }
  }
  void Seconds(double s) {
    // Adding 0.5 rounds to the nearest frame count; the bare cast would lose a frame whenever 1.9
    // s / kDt came out a hair below 114.
    const int frames = static_cast<int>(s / kDt + 0.5);
    for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  }
  Vec3 position() const { return car->transform().position(); }
  Vec3 forward() const { return car->transform().forward(); }
  GameObject* corner(int i) const { return mover->path[static_cast<size_t>(i)].get(); }
};

TEST(WaypointMover, FollowsASquareAtItsSpeed) {
  struct Case {
    bool loop;
    double at;  // seconds since the start
    Vec3 where;
    int headsFor;
  };
  // Each side takes 2 s at 5 m/s; the lap ends back at the start after 8 s.
  const Case cases[] = {
      {true, 1, {5, 0, 0}, 0},  {true, 3, {10, 0, 5}, 1}, {true, 5, {5, 0, 10}, 2},  {true, 7, {0, 0, 5}, 3},
      {true, 9, {5, 0, 0}, 0},  {true, 11, {10, 0, 5}, 1}, {false, 7, {0, 0, 5}, 3}, {false, 9, {0, 0, 0}, 3},
      {false, 20, {0, 0, 0}, 3},
  };
  // The driving cases are sampled in the middle of a side, where a step more or less can't change
  // the index. At 9 s a looping car is 1 s into its second lap, 5 m along the first side; without
  // the loop it has stood at the last corner since 8 s and its index stays 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.loop ? "loop, " : "no loop, ") + std::to_string(c.at) + " s");
    SquareDrive drive(c.loop);
    drive.Seconds(c.at);
    EXPECT_TRUE(Near(drive.position(), c.where, kOneStepAt5));
    EXPECT_EQ(drive.mover->targetIndex(), c.headsFor);
    EXPECT_EQ(drive.mover->finished(), !c.loop && c.at > 8);
  }
}

TEST(WaypointMover, TurnsToFaceTheWayItGoesAtABoundedRate) {
  SquareDrive drive;
  // The first side runs along +x, which is yaw 90, so the car starts 110 degrees off.
  drive.car->transform().SetEulerAngles({0, 200, 0});  // placed askew
  drive.Seconds(1);
  EXPECT_TRUE(Near(drive.forward(), {1, 0, 0}, 0.001f)) << "faces the first side at once";
  // The corner comes at 2 s, so this looks 0.25 s into the turn. A car that snapped round would
  // already have x at 0, one that hadn't begun would have z at 0.
  drive.Seconds(1.25);  // just round the first corner, half way through the turn
  EXPECT_GT(drive.forward().x, 0.2f);
  EXPECT_GT(drive.forward().z, 0.2f);
  drive.Seconds(0.5);
  EXPECT_TRUE(Near(drive.forward(), {0, 0, 1}, 0.001f));
  EXPECT_TRUE(Near(drive.position(), {10, 0, 3.75f}, kOneStepAt5)) << "the position keeps to the path while turning";
}

TEST(WaypointMover, APauseWithAnAutomaticResumeStandsForItsTimeThenDrivesOn) {
  SquareDrive drive;
  drive.Seconds(1);
  drive.mover->Pause(2);
  const Vec3 stopped = drive.position();
  // Checked 0.1 s before and 0.1 s after the 2 s are up, which leaves room for the frame and step
  // lengths.
  drive.Seconds(1.9);
  EXPECT_TRUE(drive.mover->paused());
  EXPECT_EQ(drive.position(), stopped);
  drive.Seconds(0.2);
  EXPECT_FALSE(drive.mover->paused());
  EXPECT_GT(drive.position().x, stopped.x);
}

TEST(WaypointMover, APauseWithoutAResumeTimeWaitsForResume) {
  SquareDrive drive;
  drive.Seconds(1);
  // Zero means no timer, not one that runs out at once; the 30 s wait tells the two apart.
  drive.mover->Pause(0);
  const Vec3 stopped = drive.position();
  drive.Seconds(30);
  EXPECT_TRUE(drive.mover->paused());
  EXPECT_EQ(drive.position(), stopped);
  drive.mover->Resume();
  drive.Seconds(0.5);
  EXPECT_FALSE(drive.mover->paused());
  EXPECT_TRUE(Near(drive.position(), stopped + Vec3{2.5f, 0, 0}, kOneStepAt5));
}

TEST(WaypointMover, ResumeDropsThePendingAutomaticResume) {
  SquareDrive drive;
  drive.Seconds(0.5);
  drive.mover->Pause(3);
  drive.Seconds(1);
  drive.mover->Resume();
  drive.Seconds(0.5);
  drive.mover->Pause(0);  // what was left of the first pause would end this one
  // The first pause had 2 s left at Resume() and 0.5 s passed while driving, so a leftover timer
  // would fire 1.5 s into this wait.
  drive.Seconds(3);
  EXPECT_TRUE(drive.mover->paused());
}

TEST(WaypointMover, ChangingTheSpeedOfAPausedMoverLeavesItPaused) {
  SquareDrive drive;
  drive.Seconds(1);
  // Far longer than the test runs, so only Resume() can end this pause.
  drive.mover->Pause(600);
  drive.mover->ChangeSpeed(2);
  const Vec3 stopped = drive.position();
  drive.Seconds(2);
  EXPECT_TRUE(drive.mover->paused());
  EXPECT_EQ(drive.mover->speed, 2);
  EXPECT_EQ(drive.position(), stopped);
  drive.mover->Resume();
  drive.Seconds(1);
  EXPECT_TRUE(Near(drive.position(), stopped + Vec3{2, 0, 0}, kOneStepAt5)) << "drives on at the new speed";
}

TEST(WaypointMover, AFrozenGameHoldsTheMoverAndItsAutomaticResume) {
  SquareDrive drive;
  drive.Seconds(1);
  drive.mover->Pause(1);
  // At this scale the 60 s of frames below add only 6e-8 s of game time, next to nothing of the 1
  // s pause.
  drive.engine.time().SetTimeScale(1e-9f);
  const Vec3 stopped = drive.position();
  drive.Seconds(60);
  EXPECT_TRUE(drive.mover->paused());
  drive.engine.time().SetTimeScale(1);
  drive.Seconds(0.5);
  EXPECT_TRUE(drive.mover->paused()) << "the wait goes on from where it stood";
  EXPECT_EQ(drive.position(), stopped);
  drive.Seconds(0.6);
  EXPECT_FALSE(drive.mover->paused());

  drive.engine.time().SetTimeScale(1e-9f);
  const Vec3 frozen = drive.position();
  drive.Seconds(10);
  EXPECT_EQ(drive.position(), frozen) << "a driving mover stands too";
}

TEST(WaypointMover, WaypointsAreReadWhereTheyAreNowAndMissingOnesAreSkipped) {
  SquareDrive drive(false);
  drive.corner(0)->transform().SetPosition({0, 0, -10});
  // The destroyed corner keeps its slot in the path, so later indices don't shift and the next
  // target is 2.
  drive.engine.Destroy(drive.corner(1));
  drive.Seconds(1);
  EXPECT_TRUE(Near(drive.position(), {0, 0, -5}, kOneStepAt5));
  drive.corner(0)->transform().SetPosition({5, 0, -5});  // the waypoint it heads for moves
  // From (0, 0, -5) the moved waypoint is 5 m away, just 1 s of driving.
  drive.Seconds(1);
  EXPECT_TRUE(Near(drive.position(), {5, 0, -5}, kOneStepAt5));
  drive.Seconds(0.5);
  EXPECT_EQ(drive.mover->targetIndex(), 2) << "the missing corner is passed over";
  // About 15.8 m to corner 2 and 10 m to the last one take some 5.2 s, so the car has long
  // arrived. The tight tolerance then asks for a stop on the waypoint itself, not a step short of
  // it.
  drive.Seconds(10);
  EXPECT_TRUE(drive.mover->finished());
  EXPECT_TRUE(Near(drive.position(), {0, 0, 0}, 0.001f));
}

// A kinematic body moved by the mover is seen by the physics where it is.
class Counter : public platform::Behaviour {
  KB_COMPONENT_PLAIN(Counter)
 public:
  // Kept in order of arrival, so one comparison checks both the sequence and that no event is
  // repeated.
  std::vector<std::string> heard;
  void OnTriggerEnter(platform::Collider& other) override { heard.push_back("enter:" + other.gameObject().name()); }
  void OnTriggerLeave(platform::Collider& other) override { heard.push_back("leave:" + other.gameObject().name()); }
};

TEST(WaypointMover, ABodyItMovesMeetsTriggersOnTheWay) {
  SquareDrive drive;
  drive.car->AddComponent<platform::RigidBody>()->isKinematic = true;
  drive.car->AddComponent<platform::BoxCollider>();
  GameObject* gate = drive.engine.CreateObject("Gate");
  gate->transform().SetPosition({10, 0, 5});
  gate->AddComponent<platform::BoxCollider>()->isTrigger = true;
  auto* counter = gate->AddComponent<Counter>();
  // Now 2.5 m past the corner and 2.5 m short of the gate's centre; at 3 s the car stands in the
  // gate, at 4 s it is 5 m beyond.
  drive.Seconds(2.5);
  EXPECT_TRUE(counter->heard.empty());
  drive.Seconds(0.5);
  EXPECT_EQ(counter->heard, (std::vector<std::string>{"enter:Car"}));
  drive.Seconds(1);
  EXPECT_EQ(counter->heard, (std::vector<std::string>{"enter:Car", "leave:Car"}));
}

}  // namespace
