/*
 * Checks the bounds on what one engine frame may do with time: how many physics steps it runs,
 * which frame times it accepts and which time scales it keeps. A Recorder component writes the
 * engine's calls into a log, and the fixture clears that log before each measured frame, so a
 * count covers that frame alone. The scale test needs no recorder and uses a fresh engine for each
 * case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/engine.h"
#include "support/recorder.h"

namespace {

using platform::Engine;
using testing_support::CallLog;

constexpr double kFrame = 1.0 / 60;

size_t PhysicsSteps(const CallLog& log) {
  size_t steps = 0;
  // The "r" is the label given to Record in the fixture; the comparison adds 1 for each match.
  for (const std::string& call : log) steps += call == "r:physics";
  return steps;
}

struct PhysicsStepLimits : ::testing::Test {
  void SetUp() override { platform::RegisterType<testing_support::Recorder>(); }
  Engine engine;
  CallLog log;
  // Members are initialised in order, so engine and log must stay above this one, which uses both.
  testing_support::Recorder* recorder = testing_support::Record(*engine.CreateObject("R"), log, "r");

  size_t StepsOfFrame(double realDeltaTime) {
    log.clear();
    engine.Frame(realDeltaTime);
    return PhysicsSteps(log);
  }
};

TEST_F(PhysicsStepLimits, AHugeFrameAtTheLargestScaleRunsEightStepsAndTheGameGoesOn) {
  engine.Frame(kFrame);
  engine.time().SetTimeScale(100);

  EXPECT_EQ(StepsOfFrame(10), 8u);
  EXPECT_EQ(log.back(), "r:interface");  // the rest of the frame ran too
  EXPECT_EQ(StepsOfFrame(1e300), 8u);
  EXPECT_TRUE(std::isfinite(engine.time().time()));

  // The dropped time is not made up later: back at normal speed, a frame of
  // 0.02 s runs one step.
  engine.time().SetTimeScale(1);
  // Had the dropped time been kept, this frame would run up to the cap again.
  EXPECT_EQ(StepsOfFrame(0.02), 1u);
}

TEST_F(PhysicsStepLimits, FramesUnderTheCapRunEveryStepTheyOwe) {
  engine.time().SetTimeScale(2);
  // 0.07 s at scale 2 is 0.14 s, which makes seven steps of 0.02 s, just under the cap of eight.
  EXPECT_EQ(StepsOfFrame(0.07), 7u);  // 0.14 s of scaled time
  EXPECT_EQ(StepsOfFrame(0.01), 1u);  // 0.02 s
}

TEST_F(PhysicsStepLimits, AFrameTimeThatIsNotANumberCountsAsNothing) {
  engine.Frame(kFrame);
  const double realBefore = engine.time().realtimeSinceStartup();
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -5.0}) {
    EXPECT_EQ(StepsOfFrame(bad), 0u) << bad;
    EXPECT_EQ(engine.time().deltaTime(), 0) << bad;
  }
  EXPECT_EQ(engine.time().realtimeSinceStartup(), realBefore);
  // The first good frame and the three bad ones: a bad time counts as zero, yet the frame itself
  // still runs.
  EXPECT_EQ(recorder->frames, 4);
}

TEST(TimeScaleLimits, StaysWithinZeroAndOneHundred) {
  struct Case {
    float asked;
    float kept;
  };
  // A finite value outside the range goes to the nearer end, as 250 to 100 and -3 to 0, while
  // infinities and NaN fall back to 1.
  const Case cases[] = {
      {1, 1},
      {1e-9f, 1e-9f},  // the game's freeze
      {0, 0},
      {100, 100},
      {250, 100},
      {-3, 0},
      {std::numeric_limits<float>::infinity(), 1},
      {-std::numeric_limits<float>::infinity(), 1},
      {std::numeric_limits<float>::quiet_NaN(), 1},
  };
  for (const Case& c : cases) {
    Engine engine;
    engine.time().SetTimeScale(c.asked);
    EXPECT_EQ(engine.time().timeScale(), c.kept) << "asked " << c.asked;
    engine.Frame(0.1);
    EXPECT_TRUE(std::isfinite(engine.time().time())) << "asked " << c.asked;
  }
}

}  // namespace
