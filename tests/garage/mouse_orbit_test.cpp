/*
 * Runs the orbit camera through engine frames of a sixtieth of a second and compares its heading,
 * tilt and distance with worked-out values. In the component, x is the heading and y the tilt,
 * both in degrees. Down and Move run one frame after their event, and circling can go on in that
 * frame; a bare PointerMove runs none, which lets two fingers move within the same frame.
 */
#include <gtest/gtest.h>

#include "garage/mouse_orbit_improved.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"
#include "platform/ui/ui.h"
#include "platform/engine/engine.h"
#include "support/case_names.h"

namespace {

using game::MouseOrbitImproved;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

constexpr double kDt = 1.0 / 60;
constexpr Vec3 kTarget{1, 0.5f, 2};

struct OrbitCamera : ::testing::Test {
  platform::Engine engine;
  platform::GameObject* target = engine.CreateObject("Car Stand");
  platform::GameObject* camera = engine.CreateObject("Main Camera");
  MouseOrbitImproved* orbit = nullptr;

  // The camera starts tilted 30 degrees down, heading 0.
  void SetUp() override {
    target->transform().SetPosition(kTarget);
    camera->transform().SetEulerAngles({30, 0, 0});
    camera->AddComponent<platform::Camera>();
    orbit = camera->AddComponent<MouseOrbitImproved>();
    orbit->target = platform::Ref<platform::Transform>(&target->transform(), target->handle());
    orbit->useTouch = true;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  // Adding a half rounds to the nearest frame: 4.9 s gives 294 frames even if the division comes
  // out just below that.
  void Seconds(double s) { Frames(static_cast<int>(s / kDt + 0.5)); }

  void Down(Vec2 at, int finger = 0) {
    engine.ui().PointerDown(finger, at);
    Frames(1);
  }
  void Move(Vec2 to, int finger = 0) {
    engine.ui().PointerMove(finger, to);
    Frames(1);
  }

  // Where the camera must stand for a heading, tilt and distance.
  static Vec3 Expected(float heading, float tilt, float distance) {
    // Takes a point straight behind the target, swings it round by tilt and heading, then shifts
    // it to where the target stands.
    return kTarget + Quat::Euler(tilt, heading, 0) * Vec3{0, 0, -distance};
  }
  float Distance() const { return platform::Distance(camera->transform().position(), kTarget); }
};

TEST_F(OrbitCamera, LeftAloneItCirclesFiveDegreesASecondAtDistanceOneAndAHalf) {
  Seconds(1);
  EXPECT_NEAR(orbit->x, 5, 1e-3);
  Seconds(2);
  EXPECT_NEAR(orbit->x, 15, 1e-3);
  EXPECT_NEAR(orbit->y, 30, 1e-3);
  EXPECT_TRUE(platform::ApproxEqual(camera->transform().position(), Expected(15, 30, 1.5f)));
  EXPECT_NEAR(Distance(), 1.5f, 1e-4);
  // It looks at the target.
  const Vec3 toTarget = (kTarget - camera->transform().position()).Normalized();
  EXPECT_TRUE(platform::ApproxEqual(camera->transform().forward(), toTarget));
}

TEST_F(OrbitCamera, CirclingRunsOnScaledTime) {
  engine.time().SetTimeScale(0.5f);
  Seconds(2);
  EXPECT_NEAR(orbit->x, 5, 1e-3);
}

TEST_F(OrbitCamera, ADragTurnsItAndCirclingResumesFiveSecondsAfterTheFingerStops) {
  Down({600, 360});
  Move({610, 360});  // 10 units right: 10 * 175 * 0.02 degrees
  const float turned = orbit->x;
  // Down and Move ran two frames, each adding 5/60 of a degree of circling to the 35 degrees of
  // the drag.
  EXPECT_NEAR(turned, 2 * kDt * 5 + 35, 1e-3);
  EXPECT_TRUE(orbit->isManualRotate);

  // The finger rests on the screen from here on.
  Seconds(4.9);
  // Exact equality, since not one frame of circling may slip in before the 5 s are over. The
  // resting finger does not prolong the pause: 4.9 + 0.2 s is enough to end it.
  EXPECT_EQ(orbit->x, turned);
  Seconds(0.2);
  EXPECT_FALSE(orbit->isManualRotate);
  EXPECT_GT(orbit->x, turned);
  EXPECT_TRUE(platform::ApproxEqual(camera->transform().position(), Expected(orbit->x, orbit->y, 1.5f)));
}

// A drag tilts by 1.5 degrees a unit: from 30, a move of -4 gives 36 and one of 4 gives 24. At
// -1000 the sum is 1530, still 1170 after one wrap, so the clamp makes it 80.
struct TiltCase {
  float fingerDy;
  float tilt;
};

class OrbitTilt : public OrbitCamera, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(OrbitTilt, IsHeldBetweenTenAndEightyDegrees) {
  Down({600, 360});
  Move({600, 360 + GetParam().fingerDy});
  EXPECT_NEAR(orbit->y, GetParam().tilt, 1e-3);
  EXPECT_NEAR(camera->transform().eulerAngles().x, GetParam().tilt, 1e-2);
}

// Moving the finger up lowers the tilt; a short move stays within the limits.
INSTANTIATE_TEST_SUITE_P(Drags, OrbitTilt,
                         ::testing::Values(TiltCase{-1000, 80}, TiltCase{1000, 10}, TiltCase{-4, 36},
                                           TiltCase{4, 24}),
                         [](const ::testing::TestParamInfo<TiltCase>& p) {
                           return "FingerBy" + testing_support::CaseName(static_cast<int>(p.param.fingerDy));
                         });

TEST_F(OrbitCamera, APinchWithPinchSpeedZeroChangesNothingButPausesCircling) {
  orbit->pinchSpeed = 0;
  Down({500, 360}, 0);
  Down({780, 360}, 1);
  // Moves the first finger without a frame, so the frame run by Move sees both in their new
  // places, 480 apart instead of 280.
  engine.ui().PointerMove(0, {400, 360});
  Move({880, 360}, 1);
  const float heading = orbit->x;
  EXPECT_EQ(orbit->distance, 1.5f);
  EXPECT_NEAR(Distance(), 1.5f, 1e-4);
  EXPECT_TRUE(orbit->isManualRotate);
  Seconds(4);
  EXPECT_EQ(orbit->x, heading);
}

TEST_F(OrbitCamera, APinchMovesTheCameraInAndOutWithinItsBounds) {
  orbit->pinchSpeed = 0.05f;  // fingers closing by 20 units a frame: 0.1 a frame
  Down({300, 360}, 0);
  Down({980, 360}, 1);
  auto pinch = [&](float step, int frames) {
    for (int i = 0; i < frames; ++i) {
      const float left = engine.input().GetTouch(0).position.x, right = engine.input().GetTouch(1).position.x;
      engine.ui().PointerMove(0, {left + step, 360});
      Move({right - step, 360}, 1);
    }
  };
  // The first frame of a pinch compares with a spacing of 0, so it counts as
  // moving apart and stays at the upper bound.
  pinch(10, 1);
  EXPECT_FLOAT_EQ(orbit->distance, 1.5f);
  pinch(10, 5);
  EXPECT_NEAR(orbit->distance, 1.0f, 1e-4);
  EXPECT_NEAR(Distance(), 1.0f, 1e-3);
  // Twenty more steps of 0.1 would lead from 1.0 to -1.0, so the lower bound of 0.5 holds it. The
  // fingers began 680 apart and are still 160 apart here, so they do not cross.
  pinch(10, 20);
  EXPECT_FLOAT_EQ(orbit->distance, 0.5f);
  pinch(-10, 3);
  EXPECT_NEAR(orbit->distance, 0.8f, 1e-4);
  pinch(-10, 20);
  EXPECT_FLOAT_EQ(orbit->distance, 1.5f);
}

TEST_F(OrbitCamera, WithoutTouchItOnlyCircles) {
  orbit->useTouch = false;
  orbit->pinchSpeed = 1;
  Down({600, 360});
  Move({700, 100});
  Down({900, 360}, 1);
  engine.ui().PointerMove(0, {300, 100});
  Move({1000, 300}, 1);
  // Two Down and two Move calls make four frames, so circling adds a third of a degree and the
  // fingers nothing.
  EXPECT_NEAR(orbit->x, 4 * kDt * 5, 1e-3);
  EXPECT_NEAR(orbit->y, 30, 1e-3);
  EXPECT_EQ(orbit->distance, 1.5f);
  EXPECT_FALSE(orbit->isManualRotate);
}

TEST_F(OrbitCamera, WithoutATargetOrACameraItDoesNothing) {
  const Vec3 start{4, 5, 6};
  camera->transform().SetPosition(start);
  orbit->target = {};
  Seconds(1);
  EXPECT_NEAR(orbit->x, 0, 1e-3);
  EXPECT_EQ(camera->transform().position(), start);

  auto* bare = engine.CreateObject("Bare");
  auto* noCamera = bare->AddComponent<MouseOrbitImproved>();
  noCamera->target = platform::Ref<platform::Transform>(&target->transform(), target->handle());
  Seconds(1);
  EXPECT_EQ(noCamera->x, 0);
  EXPECT_EQ(bare->transform().position(), Vec3{});
}

TEST_F(OrbitCamera, ManualRotatePausesCirclingForTheDelay) {
  Seconds(1);
  orbit->ManualRotate();
  EXPECT_NEAR(orbit->endTime, orbit->startTime + 5, 1e-4);
  Seconds(4.9);
  EXPECT_NEAR(orbit->x, 5, 1e-3);
  // Now 6 s after the call, about one second of circling has been added, which makes roughly 10
  // degrees; the check asks only that it moves again.
  Seconds(1.1);
  EXPECT_GT(orbit->x, 5.1f);
}

TEST_F(OrbitCamera, ABodyOnTheCameraHasItsRotationLocked) {
  // Added before the first frame, in which the orbit locks it; an unlocked body could be turned by
  // physics against the orbit.
  auto* body = camera->AddComponent<platform::RigidBody>();
  EXPECT_FALSE(body->freezeRotation);
  Frames(1);
  EXPECT_TRUE(body->freezeRotation);
}

TEST(OrbitClampAngle, WrapsOnceThenClamps) {
  struct Case {
    float angle, min, max, result;
  };
  // At most one turn is added or taken off: 725 becomes 365, not 5, and 360 itself stays. Limits
  // of -400 and 400 keep the clamp from hiding the wrap, while -365 shows both steps: it wraps to
  // -5 and is then raised to 10.
  const Case cases[] = {{50, 10, 80, 50},   {5, 10, 80, 10},       {90, 10, 80, 80},      {370, -400, 400, 10},
                        {-370, -400, 400, -10}, {-365, 10, 80, 10}, {725, -400, 400, 365}, {360, 0, 400, 360}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(MouseOrbitImproved::ClampAngle(c.angle, c.min, c.max), c.result) << c.angle;
}

}  // namespace
