/*
 * Runs scenery props frame by frame in a small simulated world and reads back what they show. The
 * lamp tests cut the lights' changes into timed stretches, the scroll tests compare a texture
 * offset with the engine's clock, and the switch tests drive tagged cars through a volume and look
 * at active flags and log lines. Each fixture builds its objects on the shared TriggerWorld, then
 * lets frames pass before checking the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "missions/trigger_fixture.h"
#include "platform/core/log.h"
#include "world/broken_lamp.h"
#include "world/enabler_disabler.h"
#include "world/enabler_disabler1.h"
#include "world/hiding_transparent_material.h"
#include "world/moving_texture.h"
#include "platform/core/world.h"

namespace {

using platform::GameObject;
using platform::Renderer;
using PropsTest = missions_testing::TriggerWorld;

// ---- the flickering lamp ------------------------------------------------------

// How long the lamp's lights stayed on or off, one entry per stretch.
struct Stretch {
  bool lit;
  double seconds;
};

class LampTest : public PropsTest {
 public:
  // Watch counts whole frames, so a stretch can measure up to one frame longer than the lamp's own
  // wait; the upper limits allow for that. The 1e-6 absorbs rounding from adding kDt many times.
  static constexpr double kShortMax = game::BrokenLamp::kFlickerMax + kDt + 1e-6;
  static constexpr double kSteadyMin = game::BrokenLamp::kSteadyMin - 1e-6;
  static constexpr double kSteadyMax = game::BrokenLamp::kSteadyMax + kDt + 1e-6;

  void Build(uint64_t seed) {
    engine.random().Seed(seed);
    lamp = engine.CreateObject("Lamp");
    // The lamp stays inactive until both children exist, so its component first goes active with
    // the lights already under it and the random source already seeded.
    lamp->SetActive(false);
    lamp->AddComponent<game::BrokenLamp>();
    bulb = engine.CreateObject("Bulb", lamp);
    glow = engine.CreateObject("Glow", lamp);
    lamp->SetActive(true);
  }

  bool Lit() const {
    EXPECT_EQ(bulb->activeSelf(), glow->activeSelf()) << "the light parts switch together";
    return bulb->activeSelf();
  }

  // Runs the frames and cuts what the lamp showed into stretches; the last,
  // unfinished stretch is left out.
  std::vector<Stretch> Watch(double seconds) {
    std::vector<Stretch> stretches;
    Frames(1);
    // The first frame opens the first stretch, so the loop starts at 1. A frame that shows a
    // change closes the old stretch and counts as kDt of the new one: off, off, on, on, off gives
    // off 2 kDt and on 2 kDt.
    Stretch current{Lit(), kDt};
    for (int i = 1; i < static_cast<int>(seconds / kDt); ++i) {
      Frames(1);
      if (Lit() == current.lit) {
        current.seconds += kDt;
        continue;
      }
      stretches.push_back(current);
      current = {Lit(), kDt};
    }
    return stretches;
  }

  GameObject* lamp = nullptr;
  GameObject* bulb = nullptr;
  GameObject* glow = nullptr;
};

TEST_F(LampTest, ThreeShortFlickersThenASteadyLightOfOneToFiveSecondsOverAndOver) {
  Build(7);
  const std::vector<Stretch> stretches = Watch(60);
  ASSERT_GE(stretches.size(), 16u);
  for (size_t i = 0; i < stretches.size(); ++i) {
    const Stretch& s = stretches[i];
    // Four stretches make a cycle: dark, short light, dark, steady light. Index 5 gives 5 % 4 = 1,
    // a short lit one; index 7 gives 3, a steady one.
    const bool steady = i % 4 == 3;
    EXPECT_EQ(s.lit, i % 2 == 1) << "stretch " << i;
    EXPECT_GT(s.seconds, 0) << "stretch " << i;
    if (steady) {
      EXPECT_GE(s.seconds, kSteadyMin) << "stretch " << i;
      EXPECT_LE(s.seconds, kSteadyMax) << "stretch " << i;
    } else {
      EXPECT_LE(s.seconds, kShortMax) << "stretch " << i;
    }
  }
}

TEST(LampSeed, ASeedGivesTheSameFlickerEveryTimeAndAnotherSeedAnotherOne) {
  auto pattern = [](uint64_t seed) {
    // GoogleTest's Test is abstract until TestBody is defined; the empty one lets each call build
    // a new world. SetUp is not run for an object made this way, so Build does the setting up.
    struct World : LampTest {
      void TestBody() override {}
    } world;
    world.Build(seed);
    std::vector<double> lengths;
    for (const Stretch& s : world.Watch(30)) lengths.push_back(s.seconds);
    return lengths;
  };
  EXPECT_EQ(pattern(42), pattern(42));
  EXPECT_NE(pattern(42), pattern(43));
}

TEST_F(LampTest, AFrozenGameHoldsTheLampAsItIs) {
  Build(3);
  Seconds(2);
  const bool litWhenFrozen = Lit();
  engine.time().SetTimeScale(kFrozen);
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    ASSERT_EQ(Lit(), litWhenFrozen) << "frame " << i;
  }
  engine.time().SetTimeScale(1);
  // A lamp that had died would also hold still, so normal time must bring finished stretches
  // again.
  const std::vector<Stretch> after = Watch(12);
  EXPECT_GE(after.size(), 4u);
}

TEST_F(LampTest, SwitchedOffAndOnAgainItComesBackLitAndFlickersNoMore) {
  Build(5);
  // Caught in the middle of a flicker, with its lights off.
  Frames(1);
  ASSERT_FALSE(Lit());
  lamp->SetActive(false);
  lamp->SetActive(true);
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    ASSERT_TRUE(Lit()) << "frame " << i;
  }
}

// ---- the scrolling texture ----------------------------------------------------

class ScrollTest : public PropsTest {
 public:
  void SetUp() override {
    platform::Material& paint = engine.assets().DeclareMaterial("SignPaint");
    sign = engine.CreateObject("Sign");
    renderer = sign->AddComponent<Renderer>();
    renderer->SetSharedMaterial(&paint);
    scroller = sign->AddComponent<game::MovingTexture>();
  }

  platform::Vec2 Offset() const { return renderer->drawnMaterial()->mainTextureOffset(); }
  // Where the texture belongs now, taken from total engine time and not from time spent scrolling:
  // speed 0.5 after 3 s gives -1.5.
  float TimeOffset() const { return -scroller->scrollSpeed * static_cast<float>(engine.time().time()); }

  GameObject* sign = nullptr;
  Renderer* renderer = nullptr;
  game::MovingTexture* scroller = nullptr;
};

TEST_F(ScrollTest, AtHalfALengthASecondItStandsAtMinusOneAndAHalfAfterThreeSeconds) {
  Seconds(3);
  EXPECT_FLOAT_EQ(Offset().x, 0);
  EXPECT_NEAR(Offset().y, -1.5f, 1e-4);
  // Its own copy scrolls; the material asset, shared with other signs, does not.
  EXPECT_TRUE(renderer->hasPrivateMaterial());
  EXPECT_FLOAT_EQ(renderer->sharedMaterial()->mainTextureOffset().y, 0);
}

TEST_F(ScrollTest, ADisabledRendererHoldsItsTextureAndThenJumpsToWhereTimePutsIt) {
  Seconds(1);
  renderer->SetEnabled(false);
  const float held = Offset().y;
  Seconds(2);
  EXPECT_FLOAT_EQ(Offset().y, held);
  renderer->SetEnabled(true);
  Frames(1);
  EXPECT_NEAR(Offset().y, TimeOffset(), 1e-5);
  // Three seconds in all give about -1.5. A scroller that added up its own running time would
  // stand near -0.5, so this limit tells the two apart.
  EXPECT_LT(Offset().y, -1.49f);
}

TEST_F(ScrollTest, OnlyWhileOnScreenDoesTheSignScroll) {
  sign->AddComponent<game::HidingTransparentMaterial>();
  renderer->ForceVisibility(true);
  Seconds(1);
  EXPECT_TRUE(scroller->enabled());

  renderer->ForceVisibility(false);
  Frames(1);
  EXPECT_FALSE(scroller->enabled());
  const float held = Offset().y;
  Seconds(2);
  EXPECT_FLOAT_EQ(Offset().y, held);

  renderer->ForceVisibility(true);
  Frames(2);
  EXPECT_TRUE(scroller->enabled());
  EXPECT_NEAR(Offset().y, TimeOffset(), 1e-5);
}

TEST_F(ScrollTest, WithoutAScrollerOnItsOwnObjectTheVisibilitySwitchDoesNothing) {
  // The sign's scroller sits on another object: not the switch's to touch.
  GameObject* frame = engine.CreateObject("Frame");
  auto* frameRenderer = frame->AddComponent<Renderer>();
  auto* hiding = frame->AddComponent<game::HidingTransparentMaterial>();
  platform::LogCapture captured;
  for (bool visible : {true, false, true, false}) {
    frameRenderer->ForceVisibility(visible);
    Frames(1);
    EXPECT_TRUE(scroller->enabled());
  }
  // Frame has no MovingTexture, so this stays empty, and visibility changes both ways must cope
  // without logging an exception.
  EXPECT_FALSE(hiding->movingTex);
  EXPECT_EQ(captured.Count(platform::LogLevel::Exception), 0u);
}

// ---- the scenery switches -----------------------------------------------------

class SwitchTest : public PropsTest {
 public:
  void SetUp() override {
    // Set through a static call, so it would outlast this test; TearDown turns the echo back on.
    platform::Log::SetEcho(false);
    volume = engine.CreateObject("Volume");
    Volume(volume);
  }
  void TearDown() override { platform::Log::SetEcho(true); }

  // Drives a car with that tag into the volume and out again.
  void Cross(const std::string& tag) {
    GameObject* crossing = Car("Crossing " + tag, tag, 20);
    Frames(1);
    Drive(crossing, 0);
    Drive(crossing, 20);
    engine.Destroy(crossing);
    Frames(1);
  }

  GameObject* volume = nullptr;
};

TEST_F(SwitchTest, ThePlayersCarSwitchesTheListOffOnceAndNothingEverOn) {
  GameObject* gate = engine.CreateObject("GateClosed");
  GameObject* barrier = engine.CreateObject("Barrier");
  GameObject* spare = engine.CreateObject("Spare");
  spare->SetActive(false);
  auto* disabler = volume->AddComponent<game::EnablerDisabler>();
  // The null sits mid-list so that barrier shows the entries after it are still handled; spare
  // starts off and shows that entries are switched off, not toggled.
  disabler->disableGO = {gate, nullptr, barrier, spare};

  for (const char* tag : {"car", "Untagged", "player"}) Cross(tag);
  EXPECT_TRUE(gate->activeSelf());
  EXPECT_TRUE(barrier->activeSelf());

  Cross("Player");
  EXPECT_FALSE(gate->activeSelf());
  EXPECT_FALSE(barrier->activeSelf());
  EXPECT_FALSE(spare->activeSelf());

  Cross("Player");
  EXPECT_FALSE(gate->activeSelf());
  EXPECT_FALSE(barrier->activeSelf());
  EXPECT_FALSE(spare->activeSelf());
}

TEST_F(SwitchTest, TheOneObjectSwitchIsWorkedByThePlayerButHearsEveryCrossing) {
  struct Case {
    const char* tag;
    game::ActionDo action;
    bool gateBefore;
    bool gateAfter;
    const char* line;
  };
  // The car rows start in the state opposite to their action, so an unwanted switch would show,
  // yet they still expect the log line. The last row finds the gate already on and rules out
  // toggling.
  const Case cases[] = {
      {"car", game::ActionDo::Disable, true, true, "Disable Gate"},
      {"car", game::ActionDo::Enable, false, false, "Enable Gate"},
      {"Player", game::ActionDo::Disable, true, false, "Disable Gate"},
      {"Player", game::ActionDo::Enable, false, true, "Enable Gate"},
      {"Player", game::ActionDo::Enable, true, true, "Enable Gate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + c.line);
    GameObject* gate = engine.CreateObject("Gate");
    gate->SetActive(c.gateBefore);
    auto* switcher = volume->AddComponent<game::EnablerDisabler1>();
    switcher->action = c.action;
    switcher->actionObject = gate;

    platform::LogCapture captured;
    Cross(c.tag);
    EXPECT_EQ(gate->activeSelf(), c.gateAfter);
    // Cross goes in and comes out, yet one line is expected for both. Asserting the size first
    // protects the reads of element 0.
    ASSERT_EQ(captured.Lines().size(), 1u);
    EXPECT_EQ(captured.Lines()[0].level, platform::LogLevel::Info);
    EXPECT_EQ(captured.Lines()[0].text, c.line);

    // The cases share one volume: a switcher left on it would write a second line at the next
    // crossing.
    engine.Destroy(switcher);
    engine.Destroy(gate);
    Frames(1);
  }
}

TEST_F(SwitchTest, WithoutAnObjectTheSwitchOnlyWritesItsAction) {
  auto* switcher = volume->AddComponent<game::EnablerDisabler1>();
  switcher->action = game::ActionDo::Disable;
  platform::LogCapture captured;
  Cross("Player");
  ASSERT_EQ(captured.Lines().size(), 1u);
  EXPECT_EQ(captured.Lines()[0].text, "Disable ");
}

}  // namespace
