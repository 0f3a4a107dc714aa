// Routines reached from their object and component, and named messages
// answered through each type's dispatch table.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/behaviour.h"

using platform::Engine;
using platform::GameObject;
using platform::MessageMode;
using platform::MessageName;
using platform::Routine;

namespace {

// Sixty steps make one second, so a 0.1 s wait spans about six frames.
constexpr double kFrame = 1.0 / 60;

// Both routines add to the same counter, so a test tells them apart only by totals: over 30 frames
// Tick adds 30 and TickEvery(0.1) adds 5.
class Ticker : public platform::Behaviour {
  KB_COMPONENT_PLAIN(Ticker)
 public:
  int ticks = 0;
  Routine Tick() {
    for (;;) {
      // Counts before suspending, so starting the routine already adds one; TickEvery waits first
      // and adds nothing at its start.
      ++ticks;
      co_await platform::NextFrame();
    }
  }
  Routine TickEvery(double seconds) {
    for (;;) {
      co_await platform::Wait(seconds);
      ++ticks;
    }
  }
};

// Every test begins with three objects, each with one Ticker running two routines, which makes six
// running routines in total.
struct RoutineOwners : ::testing::Test {
  Engine engine;
  std::vector<Ticker*> tickers;
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      Ticker* t = engine.CreateObject("T" + std::to_string(i))->AddComponent<Ticker>();
      t->StartRoutine(t->Tick());
      t->StartRoutine(t->TickEvery(0.1));
      tickers.push_back(t);
    }
  }
  std::vector<int> TicksAfter(int frames) {
    // Clears what was counted at start or in earlier frames, so the result covers just the frames
    // run below.
    for (auto* t : tickers) t->ticks = 0;
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
    std::vector<int> ticks;
    for (auto* t : tickers) ticks.push_back(t->ticks);
    return ticks;
  }
};

TEST_F(RoutineOwners, SwitchingAnObjectOffStopsOnlyItsRoutines) {
  tickers[1]->gameObject().SetActive(false);
  // Half a second: 30 next-frame steps and 5 of 0.1 s.
  EXPECT_EQ(TicksAfter(30), (std::vector<int>{35, 0, 35}));
  // Six routines minus the two on the switched-off object.
  EXPECT_EQ(engine.runningRoutineCount(), 4u);
}

TEST_F(RoutineOwners, DestroyingAComponentStopsOnlyItsRoutines) {
  // Shares an object with tickers[0] but is not put in the tickers list. Its routine raises the
  // total to seven, and destroying it must bring that back to six without touching its neighbour's
  // two.
  Ticker* extra = tickers[0]->gameObject().AddComponent<Ticker>();
  extra->StartRoutine(extra->Tick());
  engine.Destroy(extra);
  engine.Frame(kFrame);
  EXPECT_EQ(engine.runningRoutineCount(), 6u);
  EXPECT_EQ(TicksAfter(30), (std::vector<int>{35, 35, 35}));
}

TEST_F(RoutineOwners, StoppingByHandleStopsThatOneAmongMany) {
  Ticker* t = tickers[2];
  // Also ends the 0.1 s routine from SetUp, which is why this object later shows 10 and not 11.
  // Had the stopped handle kept running, it would show 20.
  t->StopAllRoutines();
  platform::RoutineHandle kept = t->StartRoutine(t->Tick());
  platform::RoutineHandle stopped = t->StartRoutine(t->Tick());
  t->StopRoutine(stopped);
  EXPECT_TRUE(kept);
  // 10 frames: 10 steps, and one of 0.1 s on the objects left alone.
  EXPECT_EQ(TicksAfter(10), (std::vector<int>{11, 11, 10}));
}

TEST_F(RoutineOwners, ARoutineStartedAgainOnAnObjectSwitchedBackOnRuns) {
  GameObject& object = tickers[0]->gameObject();
  object.SetActive(false);
  engine.Frame(kFrame);
  object.SetActive(true);
  // The routines from SetUp are not expected to come back with the object. If the old Tick had
  // resumed too, five frames would give 10 instead of 5.
  tickers[0]->StartRoutine(tickers[0]->Tick());
  EXPECT_EQ(TicksAfter(5)[0], 5);
}

// Writes its name into a shared list each time it resumes.
class Teller : public platform::Behaviour {
  KB_COMPONENT_PLAIN(Teller)
 public:
  // Points at a list owned by the test. It must be set before Tell is started, because the routine
  // writes through it before its first suspension.
  std::vector<std::string>* told = nullptr;
  // Taken by value so that the coroutine keeps its own copy; a reference to a caller's temporary
  // string would dangle at the next resume.
  Routine Tell(std::string name) {
    for (;;) {
      told->push_back(name);
      co_await platform::NextFrame();
    }
  }
};

// Starts a routine from its every-frame call, once.
class FrameStarter : public Teller {
  KB_COMPONENT_PLAIN(FrameStarter)
 public:
  bool started = false;
  void OnFrame() override {
    // exchange returns the old flag while setting it, so the first call sees false and starts the
    // routine, and later calls see true and do nothing.
    if (!std::exchange(started, true)) StartRoutine(Tell("from frame"));
  }
};

TEST(RoutineOrder, RoutinesResumeInTheOrderTheyStartedAndNeverInTheFrameTheyStarted) {
  Engine engine;
  std::vector<std::string> told;
  Teller* teller = engine.CreateObject("Teller")->AddComponent<Teller>();
  teller->told = &told;
  teller->StartRoutine(teller->Tell("first"));
  FrameStarter* starter = engine.CreateObject("Starter")->AddComponent<FrameStarter>();
  starter->told = &told;
  // Started after the FrameStarter component was added, yet it still resumes ahead of "from
  // frame", whose routine does not start until the first frame.
  teller->StartRoutine(teller->Tell("second"));
  EXPECT_EQ(told, (std::vector<std::string>{"first", "second"}));
  told.clear();
  engine.Frame(kFrame);
  // The new one runs at once from the every-frame call, and not again in the routines' pass.
  EXPECT_EQ(told, (std::vector<std::string>{"from frame", "first", "second"}));
  told.clear();
  engine.Frame(kFrame);
  EXPECT_EQ(told, (std::vector<std::string>{"first", "second", "from frame"}));
}

TEST(RoutineOrder, RoutinesStartedAndStoppedOverAndOverKeepTheirOwnState) {
  Engine engine;
  std::vector<std::string> told;
  Teller* teller = engine.CreateObject("Teller")->AddComponent<Teller>();
  teller->told = &told;
  // A hundred routines are started in all, but each round stops the previous pair, so just "x49"
  // and "y49" should be left. A name from an earlier round would mean a stopped routine survived
  // or its state leaked into a new one.
  for (int round = 0; round < 50; ++round) {
    teller->StopAllRoutines();
    engine.Frame(kFrame);
    for (const char* name : {"x", "y"}) teller->StartRoutine(teller->Tell(name + std::to_string(round)));
  }
  told.clear();
  engine.Frame(kFrame);
  EXPECT_EQ(told, (std::vector<std::string>{"x49", "y49"}));
  EXPECT_EQ(engine.runningRoutineCount(), 2u);
}

// A base declaring two operations and a type that replaces one of them.
class Greeter : public platform::Behaviour {
  KB_COMPONENT(Greeter)
 public:
  std::vector<std::string> heard;
  void Hello() { heard.push_back("base hello"); }
  void Wave(int times) { heard.push_back("base wave " + std::to_string(times)); }
};
void Greeter::Describe(platform::TypeBuilder<Greeter>& t) {
  t.Message("Hello", &Greeter::Hello);
  t.Message("Wave", &Greeter::Wave);
}

// LoudHello is a separate, non-virtual method. It replaces the base's answer only because it is
// registered under the same message name, "Hello".
class LoudGreeter : public Greeter {
  KB_COMPONENT(LoudGreeter)
 public:
  void LoudHello() { heard.push_back("loud hello"); }
};
void LoudGreeter::Describe(platform::TypeBuilder<LoudGreeter>& t) {
  // Brings in the operations Greeter declares; "Wave" is not registered again below, so
  // LoudGreeter answers it through this line.
  t.Base<Greeter>();
  t.Message("Hello", &LoudGreeter::LoudHello);
}

struct Dispatch : ::testing::Test {
  Engine engine;
  GameObject* target = engine.CreateObject("Target");
  // Both components sit on one object, so a single SendMessage reaches each of them and the two
  // answers can be compared.
  Greeter* plain = target->AddComponent<Greeter>();
  LoudGreeter* loud = target->AddComponent<LoudGreeter>();
};

TEST_F(Dispatch, ADerivedOperationHidesTheBasesAndInheritedOnesAnswer) {
  struct Case {
    const char* message;
    platform::Value arg;
    std::vector<std::string> plain, loud;
  };
  const Case cases[] = {
      {"Hello", {}, {"base hello"}, {"loud hello"}},
      {"Wave", platform::Value(2), {"base wave 2"}, {"base wave 2"}},
  };
  for (const Case& c : cases) {
    // The components live through all the cases, so without clearing, the "Wave" case would still
    // hold the "Hello" entries.
    plain->heard.clear();
    loud->heard.clear();
    EXPECT_TRUE(engine.SendMessage(*target, MessageName(c.message), c.arg)) << c.message;
    EXPECT_EQ(plain->heard, c.plain) << c.message;
    EXPECT_EQ(loud->heard, c.loud) << c.message;
  }
}

TEST_F(Dispatch, ANameNoTypeDeclaresHasNoReceiver) {
  // Made after the tables were built: its number lies past every table.
  const MessageName unknown("NamedByNobodyBeforeThisTest");
  // With no receiver the call reports false, and the empty lists below show that the unknown name
  // was not matched to some other operation.
  EXPECT_FALSE(engine.SendMessage(*target, unknown, {}, MessageMode::NoReceiverRequired));
  EXPECT_TRUE(plain->heard.empty());
  EXPECT_TRUE(loud->heard.empty());
}

}  // namespace
