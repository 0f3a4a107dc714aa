/*
 * Drives routines, scheduled calls and the clock through a real engine, one simulated frame at a
 * time, and checks when each step runs. A routine test starts a routine on the host component,
 * advances some frames and looks at the step names the routine has left behind. Frame counts for
 * timed waits stay clear of the exact boundary, where rounding of 1/60 could tip the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/behaviour.h"
#include "support/recorder.h"

using platform::Engine;
using platform::GameObject;
using platform::Routine;

namespace {

constexpr double kFrame = 1.0 / 60;

class Host : public platform::Behaviour {
  KB_COMPONENT_PLAIN(Host)
 public:
  std::vector<std::string> steps;

  Routine Scaled(double seconds) {
    steps.push_back("start");
    co_await platform::Wait(seconds);
    steps.push_back("scaled done");
  }
  Routine Real(double seconds) {
    co_await platform::WaitRealtime(seconds);
    steps.push_back("real done");
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await platform::NextFrame();
      // The engine's frame number goes into the step, so a skipped or doubled resume shows up as a
      // wrong name and not only as a wrong count.
      steps.push_back("frame " + std::to_string(world().time().frameCount()));
    }
  }
  Routine Inner() {
    steps.push_back("inner start");
    co_await platform::NextFrame();
    steps.push_back("inner end");
  }
  Routine Outer() {
    co_await Inner();
    steps.push_back("outer end");
  }
  // The routine keeps only the pointer, so the flag must outlive the wait.
  Routine UntilFlag(bool* flag) {
    co_await platform::WaitUntil([flag] { return *flag; });
    steps.push_back("flag seen");
  }
  Routine Throws() {
    co_await platform::NextFrame();
    throw std::runtime_error("routine failed");
  }
  Routine SwitchesOwnObjectOff() {
    co_await platform::NextFrame();
    gameObject().SetActive(false);
    steps.push_back("after switch-off");  // still runs to the next wait
    co_await platform::NextFrame();
    steps.push_back("never");
  }
};

struct Routines : ::testing::Test {
  Engine engine;
  GameObject* object = engine.CreateObject("Host");
  Host* host = object->AddComponent<Host>();
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
};

TEST_F(Routines, RunAtOnceUpToTheirFirstWait) {
  host->StartRoutine(host->Scaled(0.5));
  EXPECT_EQ(host->steps, (std::vector<std::string>{"start"}));
}

TEST_F(Routines, ScaledWaitStandsStillWhileFrozenRealWaitDoesNot) {
  // A scale of 1e-9 makes scaled time all but stop without being zero: the next 661 frames add
  // about 11 real seconds but only about 1e-8 scaled ones. The real wait ends between frame 59
  // (0.983 s) and frame 61 (1.017 s).
  engine.time().SetTimeScale(1e-9f);
  host->StartRoutine(host->Scaled(1.0));
  host->StartRoutine(host->Real(1.0));
  Frames(59);
  EXPECT_EQ(host->steps, (std::vector<std::string>{"start"}));
  Frames(2);
  EXPECT_EQ(host->steps, (std::vector<std::string>{"start", "real done"}));
  Frames(600);
  EXPECT_EQ(host->steps.size(), 2u);
  engine.time().SetTimeScale(1);
  Frames(61);
  EXPECT_EQ(host->steps.back(), "scaled done");
}

TEST_F(Routines, NextFrameResumesOncePerFrame) {
  host->StartRoutine(host->Frames(3));
  Frames(3);
  EXPECT_EQ(host->steps, (std::vector<std::string>{"frame 1", "frame 2", "frame 3"}));
}

TEST_F(Routines, AwaitingARoutineRunsItInside) {
  host->StartRoutine(host->Outer());
  EXPECT_EQ(host->steps, (std::vector<std::string>{"inner start"}));
  Frames(1);
  EXPECT_EQ(host->steps, (std::vector<std::string>{"inner start", "inner end", "outer end"}));
  EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

TEST_F(Routines, ConditionIsCheckedEveryFrame) {
  bool flag = false;
  host->StartRoutine(host->UntilFlag(&flag));
  Frames(5);
  EXPECT_TRUE(host->steps.empty());
  flag = true;
  Frames(1);
  EXPECT_EQ(host->steps, (std::vector<std::string>{"flag seen"}));
}

TEST_F(Routines, StopWhenTheObjectGoesInactiveAndRefuseToStartOnAnInactiveObject) {
  host->StartRoutine(host->Frames(10));
  Frames(2);
  // No frame runs between the two calls, so the routine must end in the switch-off itself.
  // Switching on again does not bring it back, and the next five frames add nothing to its two
  // steps.
  object->SetActive(false);
  object->SetActive(true);
  Frames(5);
  EXPECT_EQ(host->steps.size(), 2u);
  object->SetActive(false);
  EXPECT_FALSE(host->StartRoutine(host->Frames(1)));
  EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

TEST_F(Routines, DisablingTheComponentAloneDoesNotStopThem) {
  host->StartRoutine(host->Frames(2));
  host->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(host->steps.size(), 2u);
}

TEST_F(Routines, StoppedByHandle) {
  auto handle = host->StartRoutine(host->Frames(5));
  // The 0.01 second wait is shorter than one frame of about 0.0167, so it ends in frame 1, after
  // the routine started before it has resumed. Its "start" still comes first, because that is
  // written during the StartRoutine call.
  auto other = host->StartRoutine(host->Scaled(0.01));
  Frames(1);
  host->StopRoutine(handle);
  Frames(3);
  EXPECT_EQ(host->steps, (std::vector<std::string>{"start", "frame 1", "scaled done"}));
  (void)other;
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutine) {
  platform::LogCapture capture;
  host->StartRoutine(host->Throws());
  host->StartRoutine(host->Frames(2));
  // The exception must not leave Frame: it is logged, and the second routine goes on to take both
  // its steps.
  Frames(2);
  EXPECT_TRUE(capture.Contains("routine failed"));
  EXPECT_EQ(host->steps.size(), 2u);
}

TEST_F(Routines, ARoutineThatSwitchesItsObjectOffEndsSafely) {
  host->StartRoutine(host->SwitchesOwnObjectOff());
  Frames(3);
  EXPECT_EQ(host->steps, (std::vector<std::string>{"after switch-off"}));
  EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

TEST_F(Routines, DestroyingTheComponentStopsThem) {
  host->StartRoutine(host->Frames(5));
  engine.Destroy(host);
  Frames(3);
  EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

TEST_F(Routines, ScheduledCallsSurviveDeactivationButNotDestruction) {
  int fired = 0;
  host->Schedule(0.5f, [&] { ++fired; });
  object->SetActive(false);
  Frames(31);
  EXPECT_EQ(fired, 1);
  object->SetActive(true);
  host->Schedule(0.5f, [&] { ++fired; });
  engine.time().SetTimeScale(1e-9f);
  Frames(60);
  EXPECT_EQ(fired, 1);  // scaled time: frozen
  engine.time().SetTimeScale(1);
  engine.Destroy(object);
  Frames(60);
  EXPECT_EQ(fired, 1);
}

// Calls wait frame after frame beside others that fall due, and each runs
// once, in the order they fall due.
TEST_F(Routines, WaitingCallsRunOnceEachInTheOrderTheyFallDue) {
  std::vector<std::string> fired;
  // The delays are given out of order, and the two of 0.3 check that a tie keeps the order of
  // scheduling. The first three frames make 0.05 seconds, short of the earliest delay.
  for (const auto& [delay, name] : {std::pair{0.5f, "c"}, {0.1f, "a"}, {0.3f, "b"}, {0.3f, "b2"}})
    host->Schedule(delay, [&fired, name = std::string(name)] { fired.push_back(name); });
  Frames(3);
  EXPECT_TRUE(fired.empty());
  Frames(60);
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "b2", "c"}));
}

TEST(Time, FrameTimeIsCappedBeforeScalingAndPhysicsStepsAreFixed) {
  Engine engine;
  engine.time().SetTimeScale(0.5f);
  // The frame of 1.0 second is cut to 0.333 before the scale of 0.5 applies, giving 0.1665. The
  // unscaled and real times keep the whole second.
  engine.Frame(1.0);
  EXPECT_FLOAT_EQ(engine.time().deltaTime(), 0.333f * 0.5f);
  EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime(), 1.0f);
  EXPECT_DOUBLE_EQ(engine.time().realtimeSinceStartup(), 1.0);
  EXPECT_EQ(engine.time().frameCount(), 1u);

  testing_support::CallLog log;
  GameObject* o = engine.CreateObject("P");
  o->SetActive(false);
  testing_support::Record(*o, log, "p");
  o->SetActive(true);
  engine.time().SetTimeScale(1);
  engine.Frame(0.1);  // five physics steps of 0.02
  EXPECT_EQ(std::count(log.begin(), log.end(), "p:physics"), 5);
}

}  // namespace
