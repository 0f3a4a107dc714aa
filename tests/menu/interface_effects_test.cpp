/*
 * Checks three effects on interface objects in a running engine: a button that pulses while fuel
 * is low, an image that grows and shrinks, and an element that moves in front of its siblings. A
 * widget is built switched off and gets its component before it is switched on. The tests then
 * advance the engine by frames and read the transform. The pulse tests also drive process-wide
 * fuel and clock state, which their fixture resets before and after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fuel/fuel_service.h"
#include "menu/bring_to_top.h"
#include "menu/button_scale.h"
#include "menu/gui_do_scale.h"
#include "menu_fixture.h"
#include "platform/services/clock.h"
#include "platform/tween/tweens.h"
#include "platform/core/world.h"

namespace {

using game::ButtonScale;
using game::FuelService;
using menu_testing::MenuTest;
using platform::GameObject;
using platform::Vec3;

class PulsingButton : public MenuTest {
 protected:
  PulsingButton() {
    FuelService::ResetToProcessStart();
    platform::Clock::StartManual();
    button = Widget("Refuel");
    pulse = button->AddComponent<ButtonScale>();
    button->SetActive(true);
    Frame();
  }
  ~PulsingButton() override {
    // Fuel and clock outlive the fixture, so without this the next test would inherit a drained
    // tank and a manual clock.
    FuelService::ResetToProcessStart();
    platform::Clock::UseSystem();
  }
  // Drives the tank down to `secondsLeft`, raising the warning (and the
  // empty event at 0) on the way.
  static void DriveDownTo(float secondsLeft) {
    FuelService::EnsureInit();
    // One tick takes the whole difference: with 60 s left and 10 asked for, it is Tick(50). The
    // target must not lie above the present level, or the tick would be negative.
    FuelService::Tick(FuelService::SecondsLeft() - secondsLeft);
  }
  float scale() const { return button->transform().localScale().x; }

  GameObject* button = nullptr;
  ButtonScale* pulse = nullptr;
};

TEST_F(PulsingButton, TheWarningStartsASwingBetweenOneAndOnePointOne) {
  Frames(30);
  EXPECT_EQ(button->transform().localScale(), Vec3::One()) << "no pulse on a full tank";
  DriveDownTo(FuelService::WARN_SECONDS - 1);
  ASSERT_TRUE(pulse->init);
  const float step = static_cast<float>(menu_testing::kFrame) * pulse->speedScale;
  float lowest = 2, highest = 0;
  int turns = 0;
  bool growing = true;
  for (int i = 0; i < 240; ++i) {
    const float before = scale();
    Frame();
    const Vec3 now = button->transform().localScale();
    ASSERT_TRUE(now.y == now.x && now.z == now.x) << "all three together";
    // growing starts as true, so the first rise is no turn. A step is 0.2 / 60, about 0.0033, so a
    // way of 0.1 takes some 30 frames; asking for 6 turns leaves room for the frames that
    // overshoot an end.
    if ((now.x > before) != growing) ++turns;
    growing = now.x > before;
    lowest = std::min(lowest, now.x);
    highest = std::max(highest, now.x);
  }
  EXPECT_GT(highest, ButtonScale::kTopScale);
  EXPECT_LE(highest, ButtonScale::kTopScale + step + 1e-5f);
  EXPECT_LT(lowest, 1);
  EXPECT_GE(lowest, 1 - step - 1e-5f);
  EXPECT_GE(turns, 6) << "0.5 s a swing at 60 frames a second: 8 turns in 4 s";
}

TEST_F(PulsingButton, ItSwingsOnUnscaledTimeCappedAtAFrameOf0017s) {
  struct Case {
    double frameTime;
    float timeScale;
    float step;
  };
  // 1/60 s lies under the cap and counts in full: 0.2 / 60 = 0.00333. Frames of 0.05 s and 0.1 s
  // are cut to 0.017 s and give 0.0034. The frozen rows expect the same steps, which scaled time
  // would shrink to almost nothing.
  const Case cases[] = {{1.0 / 60, 1, 0.2f / 60},
                        {0.05, 1, 0.017f * 0.2f},
                        {1.0 / 60, menu_testing::kFrozen, 0.2f / 60},
                        {0.1, menu_testing::kFrozen, 0.017f * 0.2f}};
  DriveDownTo(0);
  ASSERT_TRUE(FuelService::IsEmpty());
  for (const Case& c : cases) {
    // Each row measures one step up from exactly 1, so the scale and direction left by the row
    // before are put back first.
    button->transform().SetLocalScale(Vec3::One());
    pulse->down = false;
    engine.time().SetTimeScale(c.timeScale);
    Frame(c.frameTime);
    EXPECT_NEAR(scale(), 1 + c.step, 1e-6f) << "frame time " << c.frameTime << ", time scale " << c.timeScale;
  }
}

TEST_F(PulsingButton, ARefuelAboveHalfATankStopsItExactlyHalfDoesNot) {
  struct Case {
    float level;
    bool pulses;
  };
  for (const Case& c : {Case{0.6f, false}, Case{1, false}, Case{0.5f, true}, Case{0.3f, true}}) {
    DriveDownTo(10);
    Frames(10);
    ASSERT_GT(scale(), 1);
    FuelService::SetFuel01(c.level);
    EXPECT_EQ(pulse->init, c.pulses) << c.level;
    Frame();
    EXPECT_EQ(scale() == 1, !c.pulses) << "back at scale 1 at the next frame, level " << c.level;
    // A full tank lets the next row cross the warning level again on its way down to 10 s.
    FuelService::RefuelFull();
  }
}

TEST_F(PulsingButton, TheWarningReachesItWhileSwitchedOffAndNotOnceDestroyed) {
  button->SetActive(false);
  DriveDownTo(FuelService::WARN_SECONDS - 1);
  EXPECT_TRUE(pulse->init);
  FuelService::RefuelFull();
  engine.Destroy(button);
  Frame();
  DriveDownTo(0);  // would reach a destroyed component if it still listened
  EXPECT_TRUE(FuelService::IsEmpty());
}

class GrowingImage : public MenuTest {
 protected:
  game::GuiDoScale* AddImage(bool withImage = true) {
    image = Widget("Badge");
    if (withImage) image->AddComponent<platform::Image>();
    auto* effect = image->AddComponent<game::GuiDoScale>();
    effect->scale = {0.2f, 0.2f, 0};
    image->SetActive(true);
    return effect;
  }
  Vec3 scale() const { return image->transform().localScale(); }

  GameObject* image = nullptr;
};

TEST_F(GrowingImage, GrowsByItsScaleOverASecondAndBackWithoutEnd) {
  AddImage();
  Frame();
  EXPECT_EQ(scale(), Vec3::One()) << "the first frame starts the swing";
  Frames(30);
  EXPECT_NEAR(scale().x, 1.1f, 1e-5f) << "half way, eased in and out";
  Frames(30);
  EXPECT_EQ(scale(), Vec3(1.2f, 1.2f, 1));
  Frames(60);
  EXPECT_EQ(scale(), Vec3::One());
  // A round trip takes 120 frames, so 600 more are five whole ones and end at the start again.
  Frames(600);
  EXPECT_EQ(scale(), Vec3::One()) << "on and on";
}

TEST_F(GrowingImage, PauseHoldsItWhereItIs) {
  game::GuiDoScale* effect = AddImage();
  Frames(16);
  engine.CallOperation(*effect, "Pause");
  const Vec3 held = scale();
  EXPECT_GT(held.x, 1);
  Frames(90);
  EXPECT_EQ(scale(), held);
}

TEST_F(GrowingImage, WithoutAnImageNothingMoves) {
  game::GuiDoScale* effect = AddImage(false);
  Frames(30);
  EXPECT_EQ(scale(), Vec3::One());
  EXPECT_FALSE(effect->rectTransform);
  EXPECT_EQ(engine.tweens().runningCount(), 0u);
}

class FrontElement : public MenuTest {};

TEST_F(FrontElement, ComesToTheFrontEachTimeItIsShown) {
  GameObject* panel = Widget("Panel");
  GameObject* dialog = Widget("Dialog", panel);
  dialog->AddComponent<game::BringToTop>();
  GameObject* hint = Widget("Hint", panel);
  panel->SetActive(true);
  hint->SetActive(true);
  dialog->SetActive(true);
  EXPECT_EQ(dialog->transform().siblingIndex(), 1);

  Widget("Toast", panel)->SetActive(true);
  EXPECT_EQ(dialog->transform().siblingIndex(), 1) << "a later sibling goes above it";
  dialog->SetActive(false);
  dialog->SetActive(true);
  EXPECT_EQ(dialog->transform().siblingIndex(), 2);

  // The order is now Toast 0, Dialog 1, Hint 2. Enabling the component again, with the object left
  // on, also moves the dialog last.
  hint->transform().SetAsLastSibling();
  auto* top = dialog->GetComponent<game::BringToTop>();
  top->SetEnabled(false);
  top->SetEnabled(true);
  EXPECT_EQ(dialog->transform().siblingIndex(), 2);
  EXPECT_EQ(hint->transform().siblingIndex(), 1);
}

}  // namespace
