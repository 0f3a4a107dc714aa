/*
 * Checks two engine services through recorders that log what reaches them: messages sent by name
 * to an object's components, and scenes built by registered functions. The message tests look at
 * delivery order, argument conversion and the difference between a logged error and a thrown one.
 * The scene tests compare loading at once with loading deferred to the end of a frame, and look at
 * what is kept, woken or removed. Both fixtures share one log between their recorders, so tests
 * clear it once the set-up calls are in.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/behaviour.h"
#include "support/recorder.h"

using platform::Engine;
using platform::GameObject;
using platform::MessageMode;
using testing_support::CallLog;
using testing_support::Record;

namespace {

// One enabled and one disabled recorder on the same object, in that order. The log is cleared
// after both are attached, so it starts with the first message.
struct Messages : ::testing::Test {
  Engine engine;
  CallLog log;
  GameObject* target = engine.CreateObject("Target");
  platform::LogCapture capture;
  void SetUp() override {
    Record(*target, log, "one");
    Record(*target, log, "two", /*enabled=*/false);
    log.clear();
  }
};

TEST_F(Messages, ReachEveryDeclaringComponentInOrderEnabledOrNot) {
  EXPECT_TRUE(engine.SendMessage(*target, "PingInt", 7));
  EXPECT_EQ(log, (CallLog{"one:PingInt 7", "two:PingInt 7"}));
}

TEST_F(Messages, ArgumentsAreConvertedToTheDeclaredKind) {
  engine.SendMessage(*target, "PingInt", 3.0f);
  engine.SendMessage(*target, "PingText", 12);
  EXPECT_EQ(log, (CallLog{"one:PingInt 3", "two:PingInt 3", "one:PingText 12", "two:PingText 12"}));
  // Text that is no number cannot become an int. Neither recorder is called, so the log stays at
  // four entries, and the misfit is reported in the engine's log rather than thrown.
  engine.SendMessage(*target, "PingInt", "seven");
  EXPECT_EQ(log.size(), 4u);
  EXPECT_TRUE(capture.Contains("does not fit"));
}

TEST_F(Messages, ReceiverModes) {
  EXPECT_FALSE(engine.SendMessage(*target, "Nobody", {}, MessageMode::NoReceiverRequired));
  EXPECT_EQ(capture.Count(platform::LogLevel::Error), 0u);
  // The return value is false in both modes; only this one also logs an error, and it names the
  // message.
  EXPECT_FALSE(engine.SendMessage(*target, "Nobody", {}, MessageMode::ReceiverExpected));
  EXPECT_EQ(capture.Count(platform::LogLevel::Error), 1u);
  EXPECT_TRUE(capture.Contains("Nobody"));
}

TEST_F(Messages, InactiveObjectsReceiveNothing) {
  target->SetActive(false);
  // Switching off logs a call of its own for the enabled recorder, which would spoil the check for
  // an empty log.
  log.clear();
  EXPECT_FALSE(engine.SendMessage(*target, "Ping", {}, MessageMode::NoReceiverRequired));
  EXPECT_TRUE(log.empty());
}

TEST_F(Messages, CallOperationRejectsUnknownNamesAndBadArguments) {
  // Gives the first recorder, "one". CallOperation addresses that single component, so "two" on
  // the same object hears nothing.
  auto& recorder = *target->GetComponent<testing_support::Recorder>();
  engine.CallOperation(recorder, "PingInt", 5);
  EXPECT_EQ(log, (CallLog{"one:PingInt 5"}));
  // Unlike SendMessage, a direct call throws for an unknown name or an argument that does not
  // convert.
  EXPECT_THROW(engine.CallOperation(recorder, "Nope"), std::invalid_argument);
  EXPECT_THROW(engine.CallOperation(recorder, "PingInt", "x"), std::invalid_argument);
}

struct Scenes : ::testing::Test {
  Engine engine;
  CallLog log;
  void SetUp() override {
    engine.RegisterScene("first", [this](Engine& e) {
      GameObject* o = e.CreateObject("Thing");
      Record(*o, log, "first");
    });
    engine.RegisterScene("second", [this](Engine& e) {
      GameObject* o = e.CreateObject("Thing");
      Record(*o, log, "second");
    });
    engine.RegisterScene("broken", [](Engine& e) {
      // Made before the throw, so that a failed load has something to clean up.
      e.CreateObject("Half");
      throw std::runtime_error("bad scene");
    });
  }
};

TEST_F(Scenes, ObjectsOfABuiltSceneWakeOnlyOnceItIsPlaced) {
  engine.LoadSceneNow("first");
  // The builder attaches the recorder to an object that is not awake yet, so "created" is logged
  // too, unlike for an object made directly in a running engine.
  EXPECT_EQ(log, (CallLog{"first:created", "first:enabled"}));
  EXPECT_EQ(engine.sceneName(), "first");
}

TEST_F(Scenes, LoadsAreDeferredToTheEndOfTheFrameAndKeepSurvivors) {
  engine.LoadSceneNow("first");
  GameObject* keeper = engine.CreateObject("Keeper");
  engine.MarkSurvivesLoad(keeper);
  platform::Ref<GameObject> keeperRef(keeper);
  // Uses up the old scene's first-frame call, so that the log cleared below starts with an
  // ordinary frame.
  engine.Frame(0.02);
  log.clear();
  engine.LoadScene("second");
  // LoadScene only notes the request; the name changes when the next frame ends.
  EXPECT_EQ(engine.sceneName(), "first");
  engine.Frame(0.02);
  EXPECT_EQ(engine.sceneName(), "second");
  EXPECT_TRUE(keeperRef);
  std::erase(log, "first:physics");
  // The old scene gets its whole frame, then is disabled and destroyed: five entries. What follows
  // them belongs to the new scene, which has had no frame yet.
  EXPECT_EQ((CallLog{log.begin(), log.begin() + 5}),
            (CallLog{"first:frame", "first:late", "first:interface", "first:disabled", "first:destroyed"}));
  EXPECT_EQ((CallLog{log.begin() + 5, log.end()}), (CallLog{"second:created", "second:enabled"}));
  // A survivor is found after the loaded scene's own objects.
  EXPECT_EQ(engine.FindByPath("/Keeper"), keeper);
}

// Looks, when created, for an object made after it in the scene.
class Finder : public platform::Behaviour {
  KB_COMPONENT_PLAIN(Finder)
 public:
  bool foundLater = false;
  // Runs while the scene wakes up. It finds the tagged object only if the whole scene is placed
  // and active before the first creation callback.
  void OnCreated() override { foundLater = world().FindWithTag("Later") != nullptr; }
};

TEST_F(Scenes, AnObjectWakingUpFindsTheObjectsPlacedAfterItActive) {
  engine.RegisterScene("ordered", [](Engine& e) {
    e.CreateObject("First")->AddComponent<Finder>();
    e.CreateObject("Second")->SetTag("Later");
  });
  engine.LoadSceneNow("ordered");
  EXPECT_TRUE(engine.FindByPath("/First")->GetComponent<Finder>()->foundLater);
}

TEST_F(Scenes, AFailedLoadLeavesTheOldSceneRunningAndNothingOfTheNewOne) {
  engine.LoadSceneNow("first");
  EXPECT_THROW(engine.LoadSceneNow("broken"), std::runtime_error);
  // The builder's exception comes out of LoadSceneNow, the old scene and its name stay, and the
  // half-built object cannot be found.
  EXPECT_EQ(engine.sceneName(), "first");
  EXPECT_NE(engine.FindByPath("/Thing"), nullptr);
  EXPECT_EQ(engine.FindByPath("/Half"), nullptr);
  EXPECT_THROW(engine.LoadSceneNow("missing"), std::invalid_argument);
}

TEST_F(Scenes, TimeSinceLoadRestartsWithEachLoad) {
  engine.LoadSceneNow("first");
  for (int i = 0; i < 10; ++i) engine.Frame(0.1);
  EXPECT_NEAR(engine.time().timeSinceLevelLoad(), 1.0, 1e-6);
  engine.LoadScene("second");
  // The load comes at the end of this frame, so the frame's own 0.1 seconds do not count towards
  // the new scene.
  engine.Frame(0.1);
  EXPECT_NEAR(engine.time().timeSinceLevelLoad(), 0.0, 1e-6);
}

}  // namespace
