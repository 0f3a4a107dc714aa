/*
 * Drives a follow camera through whole engine frames and checks where it stands and which way it
 * looks. The base fixture builds a car and a camera aimed at it; the tests then move the car,
 * change view or swap the target, run some frames and compare positions. Two movements are told
 * apart throughout: a first placement or a new view is reached within one frame, while a moved car
 * or a new target is approached over many. The derived fixture adds box walls and counts the solid
 * colliders around the camera, to check that it pulls in front of obstacles and eases back out.
 */
#include "platform/vehicle/vehicle_camera.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {

using platform::Engine;
using platform::GameObject;
using platform::Quat;
using platform::Value;
using platform::Vec3;
using platform::VehicleCamera;

// Fifty frames make a second, so 100 frames give a glide two seconds to settle.
constexpr double kFrame = 0.02;

// Within `eps` in every coordinate.
::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float eps) {
  if (ApproxEqual(actual, expected, eps)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                       << eps << " of (" << expected.x << ", " << expected.y << ", " << expected.z
                                       << ")";
}

// GoogleTest builds a new fixture for each test, so no view, target or smoothing state carries
// over. The car has no controller or collider here: it moves only when a test moves it, and does
// not count in overlap checks.
struct FollowCamera : ::testing::Test {
  Engine engine;
  GameObject* car = nullptr;
  GameObject* eye = nullptr;
  VehicleCamera* camera = nullptr;

  void SetUp() override {
    platform::Log::SetEcho(false);
    car = engine.CreateObject("Car");
    eye = engine.CreateObject("Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<platform::Camera>();
    camera = eye->AddComponent<VehicleCamera>();
    camera->target = car;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  Vec3 at() const { return eye->transform().position(); }
  // Where the camera looks: its forward axis.
  Vec3 looking() const { return eye->transform().forward(); }
};

TEST_F(FollowCamera, FirstPlacementIsBehindAndAboveLookingAtTheCar) {
  Frames(1);
  EXPECT_TRUE(Near(at(), {0, 2, -6}, 1e-4f));
  EXPECT_GT(looking().z, 0.9f);
  EXPECT_LT(looking().y, 0) << "looks down onto the car";
}

TEST_F(FollowCamera, FollowsAMovingCarSmoothly) {
  Frames(1);
  // Six metres behind a car at x = 50 heading +X is x = 44, hence the expected (44, 2, 0). The
  // camera starts about 44 m from there, so being over 10 m away after one frame rules out a jump.
  car->transform().SetPositionAndRotation({50, 0, 0}, Quat::Euler(0, 90, 0));  // heading +X
  Frames(1);
  EXPECT_GT(Distance(at(), {44, 2, 0}), 10) << "glides, does not jump";
  Frames(100);
  EXPECT_TRUE(Near(at(), {44, 2, 0}, 0.01f));
  EXPECT_GT(looking().x, 0.9f);
}

TEST_F(FollowCamera, FollowsADrivingCarCloselyBehind) {
  auto* controller = car->AddComponent<platform::VehicleController>();
  controller->gasInput = 1;
  Frames(250);  // 5 s, near top speed
  const Vec3 behind = car->transform().position() - car->transform().forward() * 6 + Vec3{0, 2, 0};
  // The bound is loose because a smoothed camera trails a car that keeps moving.
  EXPECT_LT(Distance(at(), behind), 8);
  EXPECT_GT(Dot(looking(), car->transform().forward()), 0.9f);
}

TEST_F(FollowCamera, EachViewHasItsPlace) {
  // In views 0 and 1 the look direction passes one metre above the car's origin: from (0, 2, -6),
  // going (0, -1, 6) ends at (0, 1, 0).
  const struct {
    int view;
    Vec3 place;  // for a car at the origin heading +Z and distance 6
    Vec3 looks;
  } cases[] = {{0, {0, 2, -6}, {0, -1, 6}},
               {1, {0, 4, -12}, {0, -3, 12}},
               {2, {0, 18, 0}, {0, -1, 0}},
               {3, {0, 0.8f, 2}, {0, 0, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE("view " + std::to_string(c.view));
    engine.SendMessage(*eye, "SwitchTo", Value(c.view));
    Frames(1);
    EXPECT_EQ(camera->mode, c.view);
    EXPECT_TRUE(Near(at(), c.place, 1e-4f)) << "a new view is jumped to";
    EXPECT_GT(Dot(looking(), c.looks.Normalized()), 0.9999f);
  }
}

TEST_F(FollowCamera, ChangeCameraStepsThroughTheViewsAndWraps) {
  // One slot more than there are views, so the last one shows the wrap. The loop also steps once
  // after its last reading, leaving the mode at 1, which is why the message below brings it to 2.
  int seen[VehicleCamera::kViewCount + 1];
  for (int& view : seen) {
    view = camera->mode;
    camera->ChangeCamera();
  }
  EXPECT_EQ(seen[0], 0);
  EXPECT_EQ(seen[1], 1);
  EXPECT_EQ(seen[3], VehicleCamera::kViewCount - 1);
  EXPECT_EQ(seen[4], 0);
  engine.SendMessage(*eye, "ChangeCamera");
  EXPECT_EQ(camera->mode, 2);
}

TEST_F(FollowCamera, SwitchToOutOfRangeWrapsRound) {
  engine.SendMessage(*eye, "SwitchTo", Value(VehicleCamera::kViewCount + 1));
  EXPECT_EQ(camera->mode, 1);
  // A plain C++ remainder would leave -1 negative; the wrap has to give the last view.
  engine.SendMessage(*eye, "SwitchTo", Value(-1));
  EXPECT_EQ(camera->mode, VehicleCamera::kViewCount - 1);
}

TEST_F(FollowCamera, SetTargetGlidesOverToTheOtherCar) {
  GameObject* other = engine.CreateObject("Other");
  other->transform().SetPosition({20, 0, 30});
  // The camera must have been placed once before the target changes, or its first placement would
  // jump straight to the other car.
  Frames(1);
  engine.SendMessage(*eye, "SetTarget", Value(other));
  EXPECT_EQ(camera->target.get(), other);
  Frames(1);
  EXPECT_GT(Distance(at(), {20, 2, 24}), 5);
  Frames(100);
  EXPECT_TRUE(Near(at(), {20, 2, 24}, 0.01f));

  car->transform().SetPosition({-100, 0, 0});  // the old car no longer counts
  Frames(10);
  EXPECT_TRUE(Near(at(), {20, 2, 24}, 0.01f));
}

TEST_F(FollowCamera, WithoutATargetItStaysPut) {
  eye->transform().SetPosition({1, 2, 3});
  camera->target = nullptr;
  Frames(10);
  // Compared exactly: with no target and no controlled car in the scene, the camera may not drift
  // at all.
  EXPECT_EQ(at(), (Vec3{1, 2, 3}));

  camera->target = car;
  Frames(1);
  const Vec3 following = at();
  engine.Destroy(car);  // a destroyed target is no target
  Frames(10);
  EXPECT_EQ(camera->target.get(), nullptr);
  EXPECT_EQ(at(), following);
}

TEST_F(FollowCamera, WithoutATargetItFollowsTheCarTheUserDrives) {
  camera->target = nullptr;
  // The parked car is created first and reads no user input, so picking simply the first
  // controller found would fail the test.
  GameObject* parked = engine.CreateObject("Parked");
  parked->AddComponent<platform::VehicleController>()->readUserInput = false;
  GameObject* driven = engine.CreateObject("Driven");
  driven->transform().SetPosition({10, 0, 0});
  driven->AddComponent<platform::VehicleController>();
  Frames(1);
  EXPECT_TRUE(Near(at(), {10, 2, -6}, 1e-4f));

  camera->target = parked;  // a target switched off counts as none
  parked->SetActive(false);
  Frames(1);
  EXPECT_TRUE(Near(at(), {10, 2, -6}, 1e-4f));
  // The target was kept while its object was inactive, so switching it on again is enough to draw
  // the camera back to the origin.
  parked->SetActive(true);
  Frames(100);
  EXPECT_TRUE(Near(at(), {0, 2, -6}, 0.01f));
}

// ---- walls -------------------------------------------------------------------

struct CameraNearWalls : FollowCamera {
  GameObject* Wall(const char* name, Vec3 at, Vec3 size) {
    GameObject* wall = engine.CreateObject(name);
    wall->transform().SetPosition(at);
    wall->AddComponent<platform::BoxCollider>()->size = size;
    return wall;
  }
  // Solid colliders within `radius` of the camera.
  size_t Inside(float radius) {
    // Triggers add nothing to the count, as they do not block the view.
    size_t n = 0;
    for (platform::Collider* c : engine.physics().OverlapSphere(at(), radius)) n += !c->isTrigger;
    return n;
  }
};

TEST_F(CameraNearWalls, PullsInFrontOfAWallBehindTheCarAndEasesBackOut) {
  GameObject* wall = Wall("Wall", {0, 0, -4}, {10, 10, 1});  // its face at z = -3.5
  Frames(1);
  EXPECT_NEAR(at().z, -3.0f, 0.05f) << "half a metre in front of the wall, on the line to the roof";
  EXPECT_GT(at().y, 1) << "still above the roof";
  // Slightly less than the half metre of clearance, so rounding does not count the wall as
  // touched.
  EXPECT_EQ(Inside(0.45f), 0u);
  Frames(50);
  EXPECT_NEAR(at().z, -3.0f, 0.05f) << "stays in while the wall is there";

  wall->SetActive(false);
  // Only 0.06 s, too short to cover the three metres back to z = -6.
  Frames(3);
  EXPECT_GT(at().z, -4.0f) << "eases out, does not jump";
  Frames(200);
  EXPECT_TRUE(Near(at(), {0, 2, -6}, 0.05f));
}

TEST_F(CameraNearWalls, ALampPostBetweenIsKeptOutOfTheView) {
  Wall("Post", {0, 2.5f, -4}, {0.3f, 5, 0.3f});
  Frames(1);
  EXPECT_GT(at().z, -4) << "in front of the post";
  EXPECT_EQ(Inside(0.45f), 0u);
}

// The car turns on the spot in a dead end, walls left, right and behind, in
// every view: no frame finds the camera in a wall.
TEST_F(CameraNearWalls, NeverInsideAWallInAnyViewWhileTheCarTurns) {
  // The inner faces stand at x = -2.5, x = 2.5 and z = -2.5, nearer than the six metres view 0
  // wants. Turned 90 degrees, for example, its place would be (-6, 2, 0), beyond the left wall.
  Wall("Left", {-3, 0, 0}, {1, 20, 40});
  Wall("Right", {3, 0, 0}, {1, 20, 40});
  Wall("Back", {0, 0, -3}, {10, 20, 1});
  for (int view = 0; view < VehicleCamera::kViewCount; ++view) {
    camera->SwitchTo(view);
    for (int frame = 0; frame < 180; ++frame) {
      car->transform().SetRotation(Quat::Euler(0, 2.0f * frame, 0));
      Frames(1);
      // Checked after every two-degree step, since a camera that cuts into a wall for a single
      // frame would be missed by a check at the end. ASSERT stops at the first bad angle instead
      // of reporting each one after it.
      ASSERT_EQ(Inside(0.45f), 0u) << "view " << view << ", turned " << 2 * frame << " degrees";
    }
  }
}

}  // namespace
