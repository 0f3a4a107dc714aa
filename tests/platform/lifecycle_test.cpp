/*
 * Steps an engine by hand, frame by frame, and compares the callbacks that reach recording
 * components with an exact expected sequence. Recorders append "label:call" entries to the log
 * that the fixture holds, and a test reads that log whole or through a filter for one label. To
 * get creation and enabling into the log as well, tests switch an object off, attach the recorder,
 * then switch the object on. The same engine then serves for destruction, reparenting and copying
 * of templates, where references and paths are checked instead of calls.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/behaviour.h"
#include "support/recorder.h"

using platform::Engine;
using platform::GameObject;
using testing_support::CallLog;
using testing_support::Record;
using testing_support::Recorder;

namespace {

constexpr double kFrame = 0.02;  // one physics step a frame

// Calls of one label, in order.
CallLog CallsOf(const CallLog& log, const std::string& label) {
  // The colon is part of the match, so label "a" does not pick up entries of "ab". The cut drops
  // label and colon: "a:first" gives "first".
  CallLog out;
  for (const auto& entry : log)
    if (entry.rfind(label + ":", 0) == 0) out.push_back(entry.substr(label.size() + 1));
  return out;
}

// GoogleTest builds this anew for each test, so the engine holds no objects from another test and
// the log starts empty.
struct Lifecycle : ::testing::Test {
  Engine engine;
  CallLog log;
};

TEST_F(Lifecycle, OneFrameRunsThePhasesInOrder) {
  GameObject* o = engine.CreateObject("A");
  // Creation waits until the object is first active, so a recorder attached while it is off still
  // gets to log "created".
  o->SetActive(false);
  Record(*o, log, "a");
  o->SetActive(true);
  engine.Frame(0.02);  // exactly one physics step
  engine.Frame(0.02);
  // Seven calls for the first frame with its start-up, then four for the second: "created",
  // "enabled" and "first" do not come again.
  EXPECT_EQ(CallsOf(log, "a"), (CallLog{"created", "enabled", "first", "physics", "frame", "late", "interface",
                                        "physics", "frame", "late", "interface"}));
}

TEST_F(Lifecycle, ActivationCascadeEnablesParentsFirstAndDisablesChildrenFirst) {
  GameObject* parent = engine.CreateObject("P");
  parent->SetActive(false);
  GameObject* child = engine.CreateObject("C", parent);
  Record(*parent, log, "p");
  Record(*child, log, "c");
  parent->SetActive(true);
  parent->SetActive(false);
  // The parent is created and enabled before its child is even created; there is no separate pass
  // that creates them all first. Switching off runs the other way round.
  EXPECT_EQ(log, (CallLog{"p:created", "p:enabled", "c:created", "c:enabled", "c:disabled", "p:disabled"}));
}

TEST_F(Lifecycle, CreatedOnceAndEnabledDisabledInPairs) {
  GameObject* o = engine.CreateObject("A");
  o->SetActive(false);
  Recorder* r = Record(*o, log, "a");
  for (int i = 0; i < 3; ++i) {
    o->SetActive(true);
    o->SetActive(false);
  }
  // The object is already inactive here, so this adds no second "disabled" to the log.
  r->SetEnabled(false);
  o->SetActive(true);  // disabled component: created already, not enabled
  EXPECT_EQ(log, (CallLog{"a:created", "a:enabled", "a:disabled", "a:enabled", "a:disabled", "a:enabled",
                          "a:disabled"}));
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButGetsNoFrames) {
  GameObject* o = engine.CreateObject("A");
  o->SetActive(false);
  Recorder* r = Record(*o, log, "a", /*enabled=*/false);
  o->SetActive(true);
  engine.Frame(kFrame);
  // Creation depends on the object being active, enabling on the component too, so a whole frame
  // leaves just this one entry.
  EXPECT_EQ(log, (CallLog{"a:created"}));
  r->SetEnabled(true);
  engine.Frame(kFrame);
  EXPECT_EQ(CallsOf(log, "a"), (CallLog{"created", "enabled", "first", "physics", "frame", "late", "interface"}));
}

TEST_F(Lifecycle, FirstFrameWaitsUntilEnabledAndActive) {
  GameObject* o = engine.CreateObject("A");
  o->SetActive(false);
  Recorder* r = Record(*o, log, "a");
  o->SetActive(true);
  r->SetEnabled(false);  // switched off before its first frame
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  // Two frames have passed with the object active but the component off, and the first-frame call
  // is still owed rather than lost.
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:first"), 0);
  r->SetEnabled(true);
  engine.Frame(kFrame);
  // Off and on again after the first frame: the count must stay at 1, so enabling does not renew
  // the first-frame call.
  r->SetEnabled(false);
  r->SetEnabled(true);
  engine.Frame(kFrame);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:first"), 1);
}

// A component that adds another recorder to its object on its first frame.
class Spawner : public platform::Behaviour {
  KB_COMPONENT_PLAIN(Spawner)
 public:
  CallLog* log = nullptr;
  Recorder* made = nullptr;
  void OnFrame() override {
    // OnFrame comes again on the next frame; without this guard each frame would add one more
    // recorder.
    if (made) return;
    // Made on an inactive holder so that its creation is recorded too.
    gameObject().SetActive(false);
    // With the object off, AddComponent returns before the creation callback, which leaves time to
    // set the log and label that the callback writes with.
    made = gameObject().AddComponent<Recorder>();
    made->log = log;
    made->label = "made";
    gameObject().SetActive(true);
  }
};

TEST_F(Lifecycle, ComponentMadeDuringAPassStartsNextFrameNeverTwice) {
  GameObject* o = engine.CreateObject("A");
  auto* spawner = o->AddComponent<Spawner>();
  spawner->log = &log;
  engine.Frame(kFrame);
  // The recorder appeared in the middle of the frame pass. It is created and enabled at once, but
  // gets neither "frame" nor "late" from the frame already running.
  EXPECT_EQ(CallsOf(log, "made"), (CallLog{"created", "enabled"}));
  engine.Frame(kFrame);
  EXPECT_EQ(CallsOf(log, "made"), (CallLog{"created", "enabled", "first", "physics", "frame", "late", "interface"}));
}

class Thrower : public platform::Behaviour {
  KB_COMPONENT_PLAIN(Thrower)
 public:
  void OnFrame() override { throw std::runtime_error("boom"); }
};

TEST_F(Lifecycle, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  // Has to exist before the frame runs, since the checks below count what is logged while it is
  // alive.
  platform::LogCapture capture;
  GameObject* o = engine.CreateObject("A");
  o->SetActive(false);
  o->AddComponent<Thrower>();
  Recorder* r = Record(*o, log, "a");
  o->SetActive(true);
  engine.Frame(kFrame);
  // The recorder sits on the same object as the throwing component and still gets its frame: one
  // exception ends one callback, not the pass.
  EXPECT_EQ(r->frames, 1);
  EXPECT_TRUE(capture.Contains("Thrower.OnFrame: boom"));
  EXPECT_EQ(capture.Count(platform::LogLevel::Exception), 1u);
}

TEST_F(Lifecycle, DestructionHappensAtTheEndOfTheFrameAndClearsReferences) {
  GameObject* o = engine.CreateObject("A");
  o->SetActive(false);
  GameObject* child = engine.CreateObject("B", o);
  Recorder* r = Record(*child, log, "b");
  o->SetActive(true);
  // These references turn false once their target is gone. The raw pointers o, child and r do not,
  // so nothing may follow them after the frame below.
  platform::Ref<GameObject> ref(o);
  platform::Ref<Recorder> recorderRef(r);
  engine.Destroy(o);
  EXPECT_TRUE(ref);  // still there for the rest of the frame
  engine.Frame(kFrame);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(engine.FindByPath("/A"), nullptr);
  // The child goes down with its destroyed parent, but only after a complete frame, and is
  // disabled before it is destroyed.
  EXPECT_EQ(CallsOf(log, "b"), (CallLog{"created", "enabled", "first", "physics", "frame", "late", "interface",
                                        "disabled", "destroyed"}));
}

TEST_F(Lifecycle, DelayedDestructionCountsScaledTime) {
  GameObject* o = engine.CreateObject("A");
  platform::Ref<GameObject> ref(o);
  engine.Destroy(o, 1.0f);
  // 30 frames of 0.02 make 0.6 of the 1.0 second delay.
  for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(ref);
  engine.time().SetTimeScale(1e-9f);
  // Another 1.2 seconds of real time, which would be enough to end the delay, but scaled it adds
  // only about 1e-9 seconds.
  for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(ref);
  engine.time().SetTimeScale(1);
  // 0.62 seconds more bring the scaled total to about 1.22, past the delay.
  for (int i = 0; i < 31; ++i) engine.Frame(kFrame);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ReparentingKeepsWorldOrLocalPlacement) {
  GameObject* parent = engine.CreateObject("P");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetRotation(platform::Quat::Euler(0, 90, 0));
  GameObject* a = engine.CreateObject("A");
  a->transform().SetPosition({1, 2, 3});
  GameObject* b = engine.CreateObject("B");
  b->transform().SetLocalPosition({1, 2, 3});
  a->transform().SetParent(&parent->transform(), true);
  b->transform().SetParent(&parent->transform(), false);
  EXPECT_TRUE(platform::ApproxEqual(a->transform().position(), {1, 2, 3}));
  EXPECT_TRUE(platform::ApproxEqual(b->transform().localPosition(), {1, 2, 3}));
  // The parent's quarter turn about Y takes +Z to +X and +X to -Z, so local (1, 2, 3) becomes (3,
  // 2, -1), and adding the parent's 10 in x gives (13, 2, -1).
  EXPECT_TRUE(platform::ApproxEqual(b->transform().position(), {13, 2, -1}));
  EXPECT_EQ(b->transform().siblingIndex(), 1);
  b->transform().SetAsFirstSibling();
  EXPECT_EQ(parent->children().front(), b);
}

TEST_F(Lifecycle, ChildOfInactiveParentWakesWithIt) {
  GameObject* parent = engine.CreateObject("P");
  parent->SetActive(false);
  GameObject* child = engine.CreateObject("C");
  Record(*child, log, "c");  // created and enabled at once: the object is active
  log.clear();
  child->transform().SetParent(&parent->transform());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  // Moving under an inactive parent disables the component at once. Waking enables it again
  // without a second "created".
  EXPECT_EQ(log, (CallLog{"c:disabled", "c:enabled"}));
}

TEST_F(Lifecycle, CopiesOfATemplateGetTheirOwnComponentsAndInnerReferences) {
  GameObject* tmpl = engine.CreateTemplate("Thing");
  GameObject* inner = engine.CreateObject("Inner", tmpl);
  inner->AddComponent<Recorder>();
  EXPECT_FALSE(inner->activeInHierarchy());
  GameObject* copy = engine.Instantiate(*tmpl, {5, 0, 0}, platform::Quat::Identity());
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_TRUE(platform::ApproxEqual(copy->transform().position(), {5, 0, 0}));
  ASSERT_EQ(copy->children().size(), 1u);
  EXPECT_NE(copy->children()[0]->GetComponent<Recorder>(), inner->GetComponent<Recorder>());
  // The path leads to the copy's child, not the template's, and the copy keeps the template's name
  // unchanged.
  EXPECT_EQ(engine.FindByPath("/Thing/Inner"), copy->children()[0]);
}

}  // namespace
