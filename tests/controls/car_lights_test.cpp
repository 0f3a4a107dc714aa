/*
 * Steps the car's lights frame by frame and compares lamp materials, glow sprites and button
 * colours with the expected look. Each test loads the free ride scene, calls a switch method and
 * then runs frames of a fixed length. Indicators and hazard lights share one clock that counts
 * down from 0.5 s: lamps are dark in the first half and lit in the second. The switch methods act
 * at once, while blinking needs frames to pass. The two sides differ for one frame when the clock
 * wraps, and the tests hold that difference in place.
 */
#include <gtest/gtest.h>

#include "free_ride_fixture.h"
#include "platform/core/world.h"

namespace free_ride_testing {
namespace {

// Quarter blink periods, exact in binary, so each half lasts two frames.
constexpr double kQuarter = 0.125;
// The colours the buttons are expected to take. The off look is the same for all four, faint
// white; the lit ones share an alpha of 0.9.
constexpr Color kOffLook{1, 1, 1, 0.4f};
constexpr Color kLeftOnLook{0, 1, 0, 0.9f};
constexpr Color kRightOnLook{0, 0.8f, 0, 0.9f};
constexpr Color kHazardOnLook{1, 0.5f, 0, 0.9f};
constexpr Color kFrontOnLook{0, 0.5f, 1, 0.9f};

class CarLightsTest : public FreeRideScene {
 protected:
  // The lights component and the lamps are taken at the same index, so both belong to the first
  // car.
  game::CarLights& L() { return *lights[0]; }
  const Lamps& M() { return lamps[0]; }
  // By index: 0 left, 1 hazard, 2 right, 3 headlights.
  platform::Image& Icon(int i) { return *lightIcons[i]; }

  // Both lamps, the sprites that are set and the button of one side.
  void ExpectLeft(bool lit) {
    platform::Material* want = lit ? lampTurn : lampOff;
    EXPECT_EQ(MaterialOf(M().backLeft), want);
    EXPECT_EQ(MaterialOf(M().frontLeft), want);
    EXPECT_EQ(M().glowBackLeft->activeSelf(), lit);
    EXPECT_EQ(M().glowFrontLeft->activeSelf(), lit);
    EXPECT_EQ(Icon(0).color, lit ? kLeftOnLook : kOffLook);
  }
  // Checks one sprite, the back one, where the left side checks two.
  void ExpectRight(bool lit) {
    platform::Material* want = lit ? lampTurn : lampOff;
    EXPECT_EQ(MaterialOf(M().backRight), want);
    EXPECT_EQ(MaterialOf(M().frontRight), want);
    EXPECT_EQ(M().glowBackRight->activeSelf(), lit);
    EXPECT_EQ(Icon(2).color, lit ? kRightOnLook : kOffLook);
  }
};

TEST_F(CarLightsTest, TheFirstFrameTakesTheButtonsFromMainAndGivesThemTheOffLook) {
  // Load already includes the first frame, so the buttons are linked without a call to `Frames`.
  Load();
  EXPECT_EQ(L().btnLeftLight.get(), lightIcons[0]);
  EXPECT_EQ(L().btnEmergencyLight.get(), lightIcons[1]);
  EXPECT_EQ(L().btnRightLight.get(), lightIcons[2]);
  EXPECT_EQ(L().btnFrontLight.get(), lightIcons[3]);
  for (platform::Image* icon : lightIcons) EXPECT_EQ(icon->color, kOffLook);
  ASSERT_TRUE(L().audioS);
  EXPECT_EQ(L().audioS->clip, hornClip);
  EXPECT_EQ(&L().audioS->gameObject(), cars[0]);
}

TEST_F(CarLightsTest, AnIndicatorStartsDarkLightsForTheSecondHalfAndTheLeftSideHoldsOnTheWrapFrame) {
  Load();
  L().OnLeftLight();
  EXPECT_FLOAT_EQ(L().time, 0.5f);
  struct Frame {
    float time;
    bool lit;
  };
  // Each frame takes 0.125 s off the clock. At 0.25 the lamp is still dark and at 0.125 it is lit,
  // so the lit half begins below 0.25. A clock at exactly 0 has not wrapped; the next frame would
  // take it to -0.125, and it is set back to 0.5. A full cycle is therefore five frames at this
  // step, not four.
  const Frame frames[] = {
      {0.375f, false}, {0.25f, false}, {0.125f, true}, {0.0f, true},
      {0.5f, true},  // the clock wrapped: the left side changes nothing in this frame
      {0.375f, false}, {0.25f, false}, {0.125f, true},
  };
  for (size_t i = 0; i < std::size(frames); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    Frames(1, kQuarter);
    EXPECT_FLOAT_EQ(L().time, frames[i].time);
    ExpectLeft(frames[i].lit);
    ExpectRight(false);
  }
}

TEST_F(CarLightsTest, OnTheWrapFrameOfTheHazardLightsTheRightSideReadsTheResetClockAndGoesDark) {
  Load();
  L().EmergencyLight();
  EXPECT_EQ(Icon(1).color, kHazardOnLook);
  // Three frames take the clock from 0.5 to 0.125, inside the lit half.
  Frames(3, kQuarter);
  ExpectLeft(true);
  ExpectRight(true);
  Frames(1, kQuarter);  // time 0: still the lit half
  Frames(1, kQuarter);  // wraps
  // For this frame the left side keeps its lit look while the right side already sees 0.5, which
  // is the dark half. At 0.375, one frame later, both are dark.
  ExpectLeft(true);
  ExpectRight(false);
  Frames(1, kQuarter);
  ExpectLeft(false);
  ExpectRight(false);
}

TEST_F(CarLightsTest, TheTogglesFollowTheHazardRules) {
  enum Op { Left, Right, Hazard };
  struct Case {
    const char* name;
    std::vector<Op> ops;
    bool left, right, hazard;
  };
  // Left and right exclude each other, and hazard turns both on. Pressing a side during hazard
  // ends the hazard and leaves that side on, although its flag was already set: in the last case a
  // plain toggle would have switched the right side off.
  const Case cases[] = {
      {"left", {Left}, true, false, false},
      {"left twice", {Left, Left}, false, false, false},
      {"left then right", {Left, Right}, false, true, false},
      {"right then left", {Right, Left}, true, false, false},
      {"hazard", {Hazard}, true, true, true},
      {"hazard twice", {Hazard, Hazard}, false, false, false},
      {"hazard then left", {Hazard, Left}, true, false, false},
      {"hazard then right", {Hazard, Right}, false, true, false},
      {"left then hazard", {Left, Hazard}, true, true, true},
      {"right, hazard, right", {Right, Hazard, Right}, false, true, false},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one loaded scene, so the flags are cleared by hand. The clock and lamp looks
    // carry over, which is why the case checks only flags and the hazard button.
    L().leftLightOn = L().rightLightOn = L().emergencyLightOn = false;
    for (Op op : c.ops) {
      if (op == Left) L().OnLeftLight();
      if (op == Right) L().OnRightLight();
      if (op == Hazard) L().EmergencyLight();
      Frames(1, kQuarter);
    }
    EXPECT_EQ(L().leftLightOn, c.left);
    EXPECT_EQ(L().rightLightOn, c.right);
    EXPECT_EQ(L().emergencyLightOn, c.hazard);
    EXPECT_EQ(Icon(1).color, c.hazard ? kHazardOnLook : kOffLook);
  }
}

TEST_F(CarLightsTest, SwitchingSidesDarkensTheOldSideAtOnceAndTheNewOneLightsAfterHalfAPeriod) {
  Load();
  L().OnLeftLight();
  Frames(3, kQuarter);
  ExpectLeft(true);
  L().OnRightLight();
  // Checked before any frame runs: the switch itself darkens the old side. It also restarts the
  // clock, so the new side is dark at 0.375 and 0.25 and lit at 0.125.
  ExpectLeft(false);
  Frames(2, kQuarter);
  ExpectRight(false);
  Frames(1, kQuarter);
  ExpectRight(true);
  ExpectLeft(false);
}

TEST_F(CarLightsTest, SwitchingAnIndicatorOffLeavesItDark) {
  Load();
  L().OnLeftLight();
  Frames(3, kQuarter);
  L().OnLeftLight();
  ExpectLeft(false);
  Frames(8, kQuarter);
  ExpectLeft(false);
}

TEST_F(CarLightsTest, OffLeftRightLightDarkensForAMomentAndTheBlinkLightsAgainInItsNextLitHalf) {
  Load();
  L().OnLeftLight();
  Frames(3, kQuarter);
  // The clock stands at 0.125 and the flag stays set. The next frame brings it to 0, still in the
  // lit half, so the lamp comes back after one frame.
  L().OffLeftRightLight();
  ExpectLeft(false);
  EXPECT_TRUE(L().leftLightOn);
  Frames(1, kQuarter);
  ExpectLeft(true);
}

TEST_F(CarLightsTest, TheHeadlightsSwitchTheLampTheBeamsAndTheButton) {
  Load();
  // No frames are run in this test: lamp, beams and button must change within the call.
  L().FrontLight();
  EXPECT_EQ(MaterialOf(M().head), lampOn);
  EXPECT_TRUE(M().beam1->activeSelf());
  EXPECT_TRUE(M().beam2->activeSelf());
  EXPECT_EQ(Icon(3).color, kFrontOnLook);
  L().FrontLight();
  EXPECT_EQ(MaterialOf(M().head), lampOff);
  EXPECT_FALSE(M().beam1->activeSelf());
  EXPECT_FALSE(M().beam2->activeSelf());
  EXPECT_EQ(Icon(3).color, kOffLook);
}

TEST_F(CarLightsTest, RearAndStopLampsSkipTheEmptyEntriesOfTheirSpriteLists) {
  Load();
  L().RearMove(true);
  L().StopMove(true);
  EXPECT_EQ(MaterialOf(M().rear), lampOn);
  EXPECT_EQ(MaterialOf(M().stop), lampOn);
  EXPECT_TRUE(M().rearGlow->activeSelf());
  EXPECT_TRUE(M().stopGlow->activeSelf());
  L().RearMove(false);
  L().StopMove(false);
  EXPECT_EQ(MaterialOf(M().rear), lampOff);
  EXPECT_EQ(MaterialOf(M().stop), lampOff);
  EXPECT_FALSE(M().rearGlow->activeSelf());
  EXPECT_FALSE(M().stopGlow->activeSelf());
  // Without a rear lamp only the sprites change.
  L().rearLight = nullptr;
  L().RearMove(true);
  // The lamp keeps the off material from the call above, because the component no longer refers to
  // it; the fixture's own pointer still does.
  EXPECT_EQ(MaterialOf(M().rear), lampOff);
  EXPECT_TRUE(M().rearGlow->activeSelf());
}

TEST_F(CarLightsTest, WithoutCarButtonsOnTheMainObjectTheLampsWorkWithoutButtonFeedback) {
  // The tag is taken away during the load, before the component looks for its buttons.
  Load([this] { main->SetTag("Untagged"); });
  EXPECT_FALSE(L().btnLeftLight);
  L().EmergencyLight();
  Frames(3, kQuarter);
  EXPECT_EQ(MaterialOf(M().backLeft), lampTurn);
  EXPECT_EQ(MaterialOf(M().frontRight), lampTurn);
  // The button keeps its own opaque white, not the off look with alpha 0.4, so nothing has written
  // to it.
  EXPECT_EQ(Icon(1).color, Color::White());
}

TEST_F(CarLightsTest, TheBlinkStandsStillWhileTheGameIsFrozen) {
  Load();
  L().OnLeftLight();
  Frames(1, kQuarter);
  game->PauseTime();
  // 100 frames are 12.5 s, enough for many blinks if the clock still ran. It must stay at the
  // 0.375 reached before the pause.
  Frames(100, kQuarter);
  ExpectLeft(false);
  EXPECT_NEAR(L().time, 0.375f, 1e-6f);
}

TEST_F(CarLightsTest, TheHornPlaysOnceThroughTheLightButtons) {
  Load();
  carButtons->OnBtnHorn();
  ASSERT_TRUE(L().audioS);
  EXPECT_TRUE(L().audioS->isPlaying());
  // Without looping the clip ends by itself, so no call is needed to stop the horn.
  EXPECT_FALSE(L().audioS->loop);
  Frames(80);  // longer than the 1.2 s clip
  EXPECT_FALSE(L().audioS->isPlaying());
}

}  // namespace
}  // namespace free_ride_testing
