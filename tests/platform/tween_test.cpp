/*
 * Runs tweens through real engine frames and checks where scale, position and opacity stand after
 * a known number of them. The fixture puts a "Badge" rectangle under a canvas; a test starts
 * tweens on it through the engine's Tweens, advances with Frames and compares values. Mid-way
 * values are mostly compared with float tolerance, while end points must be met exactly. At the
 * default frame time 60 frames make one second, and the expected values follow from that.
 */
#include "platform/tween/tweens.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/core/fields.h"
#include "platform/ui/ui.h"
#include "platform/engine/behaviour.h"

namespace {

using platform::Ease;
using platform::GameObject;
using platform::Tweens;
using platform::Vec2;
using platform::Vec3;

constexpr double kDt = 1.0 / 60;
// A time scale that is not zero but so small that a second of frames adds about a billionth of a
// second of game time.
constexpr float kFrozen = 1e-9f;

// Starts a tween on its own rectangle at its first frame, as an effect does.
class SwellsWhenShown : public platform::Behaviour {
  KB_COMPONENT_PLAIN(SwellsWhenShown)
 public:
  void OnFirstFrame() override {
    // Relative, so a badge at scale 1 grows to 2; linear, so half the time gives exactly half the
    // growth.
    engine().tweens().Scale(transform(), {1, 1, 1}, 1, {.relative = true, .ease = Ease::Linear});
  }
};

struct TweenTest : ::testing::Test {
  platform::Engine engine;
  // The order of these members matters: badge is made by Rect, which uses both engine and canvas.
  GameObject* canvas = engine.CreateObject("Canvas");
  GameObject* badge = Rect("Badge");

  TweenTest() { canvas->AddComponent<platform::Canvas>(); }

  GameObject* Rect(const char* name) {
    GameObject* o = engine.CreateObject(name, canvas);
    o->transform().SetRect({0, 0}, {100, 40});
    return o;
  }
  Tweens& tweens() { return engine.tweens(); }
  void Frames(int n, double dt = kDt) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  float scale() const { return badge->transform().localScale().x; }
};

TEST(TweenEasing, SmoothStepAtBothEndsByDefaultAndLinearOnRequest) {
  struct Case {
    float t, smooth, linear;
  };
  // The smooth curve is 3t² - 2t³: at 0.25 it gives 0.1875 - 0.03125 = 0.15625. Times outside 0 to
  // 1 are held at the nearer end by both curves.
  const Case cases[] = {{-0.5f, 0, 0},           {0, 0, 0},           {0.25f, 0.15625f, 0.25f},
                        {0.5f, 0.5f, 0.5f},      {0.75f, 0.84375f, 0.75f}, {1, 1, 1},
                        {1.5f, 1, 1}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(platform::Evaluate(Ease::InOutSmooth, c.t), c.smooth) << c.t;
    EXPECT_FLOAT_EQ(platform::Evaluate(Ease::Linear, c.t), c.linear) << c.t;
  }
  EXPECT_EQ(platform::TweenOptions{}.ease, Ease::InOutSmooth);
}

TEST_F(TweenTest, AnEndlessLoopTurnsAtItsEndPointsExactlyOnItsDuration) {
  // 1 s legs from scale 1 to 1.5 and back, at frame times that do not add up
  // to a second exactly in floats.
  for (double dt : {1.0 / 60, 0.02, 1.0 / 30}) {
    badge->transform().SetLocalScale(Vec3::One());
    tweens().Scale(badge->transform(), {0.5f, 0.5f, 0.5f}, 1, {.relative = true, .loops = Tweens::kEndless});
    // Rounds to the nearest whole number of frames, 60, 50 or 30. A plain cast would cut a
    // quotient just below a whole number down by one frame.
    const int second = static_cast<int>(1 / dt + 0.5);
    // Half of a leg is the middle of the smooth curve, so the scale stands at 1 + 0.5 * 0.5 =
    // 1.25.
    Frames(second / 2, dt);
    EXPECT_FLOAT_EQ(scale(), 1.25f) << "half way up, at dt " << dt;
    Frames(second - second / 2, dt);
    // Compared exactly: the turn has to land on the end value itself although the summed frame
    // times may miss the second by a rounding error.
    EXPECT_EQ(badge->transform().localScale(), Vec3(1.5f, 1.5f, 1.5f)) << "at the top after 1 s, dt " << dt;
    Frames(second, dt);
    EXPECT_EQ(scale(), 1.0f) << "back at the start after 2 s, dt " << dt;
    // Two seconds plus seven make nine, an odd number of legs, so the tween is at the top. An
    // error that built up leg by leg would show here.
    Frames(second * 7, dt);
    EXPECT_EQ(scale(), 1.5f) << "at the top after 9 s, dt " << dt;
    // The tween has no end of its own and would go on working on the badge beside the one started
    // for the next frame time.
    tweens().Stop(*badge);
  }
}

TEST_F(TweenTest, ACountOfLoopsEndsAtTheEndOfItsLastLeg) {
  struct Case {
    int loops;
    float endX;
  };
  // Odd counts end at the target and even ones back at the start. A count of 0 behaves as a single
  // leg.
  for (const Case& c : {Case{1, 100}, Case{2, 0}, Case{3, 100}, Case{0, 100}}) {
    badge->transform().SetAnchoredPosition({0, 20});
    const platform::TweenHandle tween =
        tweens().Move(badge->transform(), {100, 20}, 0.5f, {.ease = Ease::Linear, .loops = c.loops});
    const int legs = c.loops < 1 ? 1 : c.loops;
    // 15 frames are 0.25 s, half of the first 0.5 s leg, so x is 50 whatever the count.
    Frames(15);
    EXPECT_FLOAT_EQ(badge->transform().anchoredPosition().x, 50) << c.loops;
    // Completes 30 frames for each leg: with two loops, 15 + 45 = 60 frames, or one second.
    Frames(30 * legs - 15);
    EXPECT_EQ(badge->transform().anchoredPosition().x, c.endX) << c.loops;
    EXPECT_FALSE(tweens().IsRunning(tween)) << c.loops;
    // An ended tween must let go of its target, so more frames may not move it.
    Frames(20);
    EXPECT_EQ(badge->transform().anchoredPosition().x, c.endX) << "left where it ended, loops " << c.loops;
    EXPECT_EQ(badge->transform().anchoredPosition().y, 20) << c.loops;
  }
}

TEST_F(TweenTest, RelativeEndsAtStartPlusByAndAbsoluteAtTheValue) {
  badge->transform().SetLocalScale({2, 2, 1});
  tweens().Scale(badge->transform(), {1, 1, 1}, 0.5f);
  GameObject* other = Rect("Other");
  other->transform().SetLocalScale({2, 2, 1});
  // The same start and the same vector as the badge's tween, so the flag alone makes the
  // difference: the badge shrinks to 1, while this one ends at 2 + 1 = 3, and at 1 + 1 = 2 in z.
  tweens().Scale(other->transform(), {1, 1, 1}, 0.5f, {.relative = true});
  Frames(30);
  EXPECT_EQ(badge->transform().localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(other->transform().localScale(), Vec3(3, 3, 2));
}

TEST_F(TweenTest, PausedTweensOfAnObjectHoldAndGoOnFromWhereTheyStood) {
  tweens().Scale(badge->transform(), {1, 1, 1}, 1, {.relative = true, .ease = Ease::Linear});
  GameObject* other = Rect("Other");
  const platform::TweenHandle otherTween =
      tweens().Scale(other->transform(), {1, 1, 1}, 1, {.relative = true, .ease = Ease::Linear});
  Frames(15);
  // Pause and Resume return how many tweens they affected.
  EXPECT_EQ(tweens().Pause(*badge), 1);
  // Long enough for the other tween to finish (15 + 60 frames against the 60 it needs), while the
  // badge keeps its quarter.
  Frames(60);
  EXPECT_FLOAT_EQ(scale(), 1.25f) << "held while paused";
  EXPECT_EQ(other->transform().localScale().x, 2) << "another object's tween runs on";
  EXPECT_FALSE(tweens().IsRunning(otherTween));
  EXPECT_EQ(tweens().Resume(*badge), 1);
  // The pause does not count: 15 + 30 frames of running make 0.75 s, hence 1.75.
  Frames(30);
  EXPECT_FLOAT_EQ(scale(), 1.75f);
  Frames(15);
  EXPECT_EQ(scale(), 2);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsFrozenAndScaledOnesHold) {
  GameObject* other = Rect("Other");
  tweens().Scale(badge->transform(), {1, 1, 1}, 1, {.relative = true, .unscaledTime = true});
  tweens().Scale(other->transform(), {1, 1, 1}, 1, {.relative = true});
  engine.time().SetTimeScale(kFrozen);
  // A full second of real time finishes the unscaled tween; the scaled one receives about 1e-9 s.
  Frames(60);
  EXPECT_EQ(scale(), 2);
  EXPECT_FLOAT_EQ(other->transform().localScale().x, 1);
}

TEST_F(TweenTest, AGroupOpacityFades) {
  auto* group = badge->AddComponent<platform::GroupOpacity>();
  tweens().Fade(*group, 0, 1, {.ease = Ease::Linear});
  Frames(30);
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  Frames(30);
  EXPECT_EQ(group->alpha, 0);
}

TEST_F(TweenTest, ATweenIsDroppedWithItsTarget) {
  // Both tweens are endless, so losing the target is what ends them, not running out of time.
  const platform::TweenHandle scaling = tweens().Scale(badge->transform(), {1, 1, 1}, 1, {.loops = Tweens::kEndless});
  GameObject* panel = Rect("Panel");
  auto* group = panel->AddComponent<platform::GroupOpacity>();
  const platform::TweenHandle fading = tweens().Fade(*group, 0, 1, {.loops = Tweens::kEndless});
  Frames(10);
  EXPECT_EQ(tweens().runningCount(), 2u);

  engine.Destroy(badge);
  // Destroys the component alone. A fade belongs to its group, so it has to go even though the
  // panel object stays.
  engine.Destroy(group);
  Frames(2);
  EXPECT_FALSE(tweens().IsRunning(scaling));
  EXPECT_FALSE(tweens().IsRunning(fading));
  EXPECT_EQ(tweens().runningCount(), 0u);
  EXPECT_EQ(tweens().Pause(*panel), 0) << "the panel lives on without its tween";
}

TEST_F(TweenTest, ATweenStartedDuringAFrameFirstMovesInTheNext) {
  badge->AddComponent<SwellsWhenShown>();
  Frames(1);
  // The tween was started inside this frame and must not use that frame's time; otherwise the
  // start value would not be seen.
  EXPECT_EQ(scale(), 1) << "the start value is on screen for a frame";
  // Counted from the frame after the start: 30 frames give half the growth.
  Frames(30);
  EXPECT_FLOAT_EQ(scale(), 1.5f);
  Frames(30);
  EXPECT_EQ(scale(), 2);
}

}  // namespace
