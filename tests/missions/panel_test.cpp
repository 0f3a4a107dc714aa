/*
 * Checks a panel that slides between a rest place and a hidden place, by running an engine at 60
 * frames a second and reading the panel's local position. Showing starts the slide at once from
 * the top, while hiding first waits for delayBeforeHide. The tests sample the height part-way and
 * at the end, and isMoving tells a slide under way from a wait or a finished one.
 */
#include "missions/translating_panel.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace {

using platform::GameObject;
using platform::Vec3;

class PanelTest : public ::testing::Test {
 public:
  static constexpr double kDt = 1.0 / 60;

  void SetUp() override {
    object = engine.CreateObject("Panel");
    panel = object->AddComponent<game::TranslatingPanel>();
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  // Adding 0.5 rounds to the nearest frame, so a quotient just under 18 for 0.3 s is not cut to
  // 17.
  void Seconds(double s) { Frames(static_cast<int>(s / kDt + 0.5)); }
  float Height() const { return object->transform().localPosition().y; }
  // A slide stops within the engine's vector tolerance of its end, not on it.
  bool At(Vec3 place) const { return platform::ApproxEqual(object->transform().localPosition(), place, 1e-4f); }
  bool AtRest() const { return At(game::TranslatingPanel::kRest); }
  bool Hidden() const { return At(game::TranslatingPanel::kHidden); }

  platform::Engine engine;
  GameObject* object = nullptr;
  game::TranslatingPanel* panel = nullptr;
};

TEST_F(PanelTest, ShowingAPanelAtRestMakesItJumpUpAndSlideDownInSixTenthsOfASecond) {
  ASSERT_TRUE(AtRest());
  panel->Show(true);
  EXPECT_EQ(panel->journeyLength, 60);
  Frames(1);
  EXPECT_GT(Height(), 57);
  EXPECT_LE(Height(), 60);
  // Sixty units in 0.6 s is 100 a second, so 0.3 s covers about 30.
  Seconds(0.3);
  EXPECT_NEAR(Height(), 30, 2);
  EXPECT_TRUE(panel->isMoving);
  Seconds(0.3);
  EXPECT_TRUE(AtRest());
  EXPECT_FALSE(panel->isMoving);
}

TEST_F(PanelTest, AFrozenGameHoldsTheSlideUntilItResumes) {
  panel->Show(true);
  engine.time().SetTimeScale(1e-9f);
  Seconds(5);
  EXPECT_NEAR(Height(), 60, 0.01);
  EXPECT_TRUE(panel->isMoving);
  engine.time().SetTimeScale(1);
  Seconds(0.3);
  EXPECT_NEAR(Height(), 30, 2);
  Seconds(0.35);
  EXPECT_TRUE(AtRest());
}

TEST_F(PanelTest, HidingWaitsTheDelayThenSlidesUp) {
  panel->delayBeforeHide = 2;
  panel->Show(false);
  Seconds(1.9);
  EXPECT_TRUE(AtRest());
  EXPECT_FALSE(panel->isMoving);
  // This reaches 2.3 s, which is 0.3 s into the slide that began when the 2 s delay ran out.
  Seconds(0.4);
  EXPECT_NEAR(Height(), 30, 3);
  Seconds(0.4);
  EXPECT_TRUE(Hidden());
  EXPECT_FALSE(panel->isMoving);
  EXPECT_TRUE(object->activeSelf());
}

TEST_F(PanelTest, AShowDoesNotCancelAHideThatIsWaiting) {
  panel->delayBeforeHide = 1;
  panel->Show(false);
  Seconds(0.5);
  // This slide would last until about 1.1 s, so the hide due at 1 s takes over a panel that is
  // still moving down.
  panel->Show(true);
  Seconds(0.6);  // the hide begins half-way through this
  EXPECT_TRUE(panel->isMoving);
  EXPECT_EQ(panel->end, game::TranslatingPanel::kHidden);
  Seconds(0.6);
  EXPECT_TRUE(Hidden());
}

TEST_F(PanelTest, HidingAnInactivePanelStartsNothing) {
  object->SetActive(false);
  panel->Show(false);
  // No waiting hide may be left behind, or the panel would slide away once it is active again.
  EXPECT_EQ(engine.runningRoutineCount(), 0u);
  object->SetActive(true);
  Seconds(1);
  EXPECT_TRUE(AtRest());
  EXPECT_FALSE(panel->isMoving);
}

TEST_F(PanelTest, APanelThatMovesImmediatelySlidesInWheneverItIsEnabled) {
  object->SetActive(false);
  panel->movingImmediatly = true;
  object->SetActive(true);
  // No frame has run since SetActive, so enabling the object must itself have set myTrans and
  // started the slide.
  EXPECT_EQ(panel->myTrans.get(), object);
  EXPECT_TRUE(panel->isMoving);
  Frames(1);
  EXPECT_GT(Height(), 57);
  Seconds(0.65);
  EXPECT_TRUE(AtRest());
}

}  // namespace
