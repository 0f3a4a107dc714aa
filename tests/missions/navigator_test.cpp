/*
 * Runs an engine frame by frame to check how an arrow turns towards a goal and how a sign
 * alternates two textures. The fixture creates the arrow and the goal and runs one step before
 * each test. Tests then place the goal and call SetTarget, in that order, because the goal's
 * position is taken at that call. Expected angles follow from the turn rate times the number of
 * steps run.
 */
#include "missions/navigator.h"

#include <gtest/gtest.h>

#include "missions/arrows.h"
#include "platform/engine/engine.h"
#include "platform/render/rendering.h"

namespace {

using platform::GameObject;
using platform::Vec3;

// The two directions are 90 degrees, or about 1.571 radians, apart. A step of 0.5 stops short of
// the goal, while a step of 2 would pass it and so ends exactly on its direction. The length stays
// 2, from the first vector, and never becomes the goal's 5.
TEST(RotateTowards, TurnsByAtMostTheStepKeepingTheLength) {
  const Vec3 turned = game::RotateTowards({0, 0, 2}, {5, 0, 0}, 0.5f);
  EXPECT_NEAR(turned.Length(), 2, 1e-5);
  EXPECT_NEAR(platform::Angle(Vec3{0, 0, 1}, turned), 0.5f * platform::mathf::kRad2Deg, 0.01);
  EXPECT_GT(turned.x, 0);  // towards the goal, not away from it
  EXPECT_TRUE(platform::ApproxEqual(game::RotateTowards({0, 0, 2}, {5, 0, 0}, 2), {2, 0, 0}));
}

// Physics steps at 0.02 s, so a frame of that length is one step.
class NavigatorTest : public ::testing::Test {
 public:
  static constexpr double kStep = 0.02;

  void SetUp() override {
    arrowObject = engine.CreateObject("Navigator");
    arrow = arrowObject->AddComponent<game::Navigator>();
    goal = engine.CreateObject("Goal");
    Steps(1);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kStep);
  }
  float AngleTo(Vec3 direction) const { return platform::Angle(arrowObject->transform().forward(), direction); }

  platform::Engine engine;
  GameObject* arrowObject = nullptr;
  game::Navigator* arrow = nullptr;
  GameObject* goal = nullptr;
};

TEST_F(NavigatorTest, AGoalBehindIsFacedOverAboutHalfASecondOnTheLevel) {
  goal->transform().SetPosition({0, 0, -10});
  arrow->SetTarget(goal);
  Steps(1);
  // At 7 radians a second, a 0.02 s step turns 0.14 radians, or about 8.02 degrees.
  EXPECT_NEAR(AngleTo({0, 0, 1}), 7 * 0.02f * platform::mathf::kRad2Deg, 0.5);
  Steps(9);
  EXPECT_NEAR(AngleTo({0, 0, 1}), 80.2f, 1);
  EXPECT_NEAR(arrowObject->transform().forward().y, 0, 1e-4);
  Steps(10);
  // Twenty steps make about 160.4 degrees, leaving 19.6 to go. Five more would make 200.5, so the
  // turn must stop at 180 instead of swinging past the goal.
  EXPECT_GT(AngleTo({0, 0, -1}), 5);
  Steps(5);
  EXPECT_LT(AngleTo({0, 0, -1}), 0.1f);
  EXPECT_TRUE(platform::ApproxEqual(arrowObject->transform().up(), {0, 1, 0}));
}

TEST_F(NavigatorTest, AGoalThatMovesLaterIsNotFollowed) {
  goal->transform().SetPosition({10, 0, 0});
  arrow->SetTarget(goal);
  goal->transform().SetPosition({0, 0, 10});
  Steps(50);
  EXPECT_LT(AngleTo({1, 0, 0}), 0.1f);
  EXPECT_TRUE(platform::ApproxEqual(arrow->targetCalc, {10, 0, 0}));
}

TEST_F(NavigatorTest, AGoalSetInTheSceneButNeverAimedAtTurnsTheArrowToTheOrigin) {
  arrowObject->transform().SetPosition({10, 0, 0});
  goal->transform().SetPosition({10, 0, 50});
  // Assigning the field bypasses SetTarget, so the goal's position is never taken. From x = 10 the
  // origin lies along -x, whereas the goal itself lies along +z.
  arrow->target = goal;
  Steps(50);
  EXPECT_LT(AngleTo({-1, 0, 0}), 0.1f);
}

TEST_F(NavigatorTest, WithoutAGoalOrWhileFrozenTheArrowStaysAsItIs) {
  Steps(50);
  EXPECT_EQ(arrowObject->transform().rotation(), platform::Quat::Identity());
  goal->transform().SetPosition({10, 0, 0});
  arrow->SetTarget(goal);
  // Frames still run, but 100 of them now add only 2e-9 s of game time. Unfrozen, the 90 degree
  // turn would take about 0.22 s.
  engine.time().SetTimeScale(1e-9f);
  Steps(100);
  EXPECT_LT(AngleTo({0, 0, 1}), 0.01f);
}

// ---- the alternating sign ----------------------------------------------------

TEST(ArrowsSign, AlternatesItsPicturesEveryDelayOfGameTimeStartingWithTheSecond) {
  platform::Engine engine;
  GameObject* sign = engine.CreateObject("Sign");
  auto* renderer = sign->AddComponent<platform::Renderer>();
  renderer->SetSharedMaterial(&engine.assets().DeclareMaterial("sign"));
  auto* arrows = sign->AddComponent<game::Arrows>();
  arrows->texture1 = engine.assets().Texture("left");
  arrows->texture2 = engine.assets().Texture("right");
  arrows->delay = 0.5f;

  constexpr double kDt = 1.0 / 60;
  std::vector<std::pair<int, std::string>> changes;
  std::string shown;
  // The delay of 0.5 s is 30 frames, so changes fall near frames 31, 61, 91 and 121. A fifth would
  // come near 151, after the loop has ended.
  for (int frame = 1; frame <= 130; ++frame) {
    engine.Frame(kDt);
    const std::string now = renderer->drawnMaterial()->mainTexture();
    if (now != shown) changes.emplace_back(frame, now);
    shown = now;
  }
  ASSERT_EQ(changes.size(), 4u);
  EXPECT_EQ(changes[0].second, "right");
  EXPECT_EQ(changes[1].second, "left");
  EXPECT_EQ(changes[2].second, "right");
  EXPECT_EQ(changes[3].second, "left");
  EXPECT_NEAR(changes[0].first, 31, 1);
  EXPECT_NEAR(changes[1].first - changes[0].first, 30, 1);
  EXPECT_EQ(engine.assets().Material("sign")->mainTexture(), "");  // the asset itself is untouched

  engine.time().SetTimeScale(1e-9f);
  for (int frame = 0; frame < 300; ++frame) engine.Frame(kDt);
  EXPECT_EQ(renderer->drawnMaterial()->mainTexture(), "left");
}

}  // namespace
