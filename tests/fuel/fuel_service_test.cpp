/*
 * Pins down FuelService itself: the level, the events each change raises and the clock for the
 * automatic refill. The state is static, so the tests and the rows of the table start from a
 * reset. Ticks can raise the warning and empty events, once each until a fill arms them again,
 * while setting or consuming fuel raises the change event alone. The refill clock starts when the
 * tank becomes empty, follows the wall clock and takes effect on a ping.
 */
#include "fuel/fuel_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "fuel/fuel_types.h"
#include "fuel_fixture.h"
#include "platform/services/service_fields.h"

namespace {

using fuel_testing::FuelEventLog;
using fuel_testing::FuelTest;
using game::FuelService;

using Names = std::vector<std::string>;
constexpr float kSecond = 1.0f / FuelService::TOTAL_SECONDS;  // one second of driving, as a level

void Init() { FuelService::EnsureInit(); }
// Sets the level directly, so the warning and empty events are not spent, but the refill clock
// starts.
void Empty() { FuelService::SetFuel01(0); }
void Later(double seconds) { platform::Clock::Advance(seconds); }

struct Transition {
  const char* name;
  std::vector<std::function<void()>> before;  // not recorded
  std::function<void()> act;
  Names events;
  float level;
  // -1 when no refill is pending, 0 when one is due but has not been carried out.
  float refillSecondsLeft;  // AutoRefillSecondsLeft afterwards
};

class Service : public FuelTest {};

TEST_F(Service, TransitionsAndTheirEvents) {
  // What counts as a change is relative to the level: at 0.5 the limit is 5e-7, so 4e-7 is ignored
  // and 6e-7 is not. A tick of 100 s from 90 s ends at exactly zero and skips the warning. One of
  // 90 - 1e-4 s leaves about 5.6e-7 of the tank, more than nothing but below a millionth, so it
  // raises both the warning and the empty event.
  const Transition cases[] = {
      {"the first read fills the tank", {}, [] { FuelService::Fuel01(); }, {"changed"}, 1, -1},
      {"later reads raise nothing", {Init}, [] { FuelService::Fuel01(); }, {}, 1, -1},
      {"setting more than full changes nothing", {Init}, [] { FuelService::SetFuel01(1.5f); }, {}, 1, -1},
      {"setting below empty empties and starts the clock", {Init}, [] { FuelService::SetFuel01(-0.2f); },
       {"changed"}, 0, 300},
      {"a change under a millionth of the level is none", {[] { FuelService::SetFuel01(0.5f); }},
       [] { FuelService::SetFuel01(0.5f + 4e-7f); }, {}, 0.5f, -1},
      {"a change just over a millionth is one", {[] { FuelService::SetFuel01(0.5f); }},
       [] { FuelService::SetFuel01(0.5f + 6e-7f); }, {"changed"}, 0.5f + 6e-7f, -1},
      {"setting nothing-a-number changes nothing", {Init},
       [] { FuelService::SetFuel01(std::numeric_limits<float>::quiet_NaN()); }, {}, 1, -1},
      {"a tick drains a second of fuel a second", {Init}, [] { FuelService::Tick(18); }, {"changed"}, 0.9f, -1},
      {"a tick into the last 30 s warns", {[] { FuelService::SetFuel01(31 * kSecond); }},
       [] { FuelService::Tick(2); }, {"changed", "warn"}, 29 * kSecond, -1},
      {"a tick from above 30 s straight to empty raises only the empty event",
       {[] { FuelService::SetFuel01(0.5f); }}, [] { FuelService::Tick(100); }, {"changed", "empty"}, 0, 300},
      {"a tick below a millionth warns and empties", {[] { FuelService::SetFuel01(0.5f); }},
       [] { FuelService::Tick(90 - 1e-4f); }, {"changed", "warn", "empty"}, 0.5f - (90 - 1e-4f) / 180, 300},
      {"no tick while the drain flag is clear", {Init, [] { FuelService::SetDraining(false); }},
       [] { FuelService::Tick(10); }, {}, 1, -1},
      {"no tick on an empty tank, so no empty event either", {Empty}, [] { FuelService::Tick(1); }, {}, 0, 300},
      {"the drain flag set again drains again",
       {[] { FuelService::SetDraining(false); }, [] { FuelService::SetDraining(true); }},
       [] { FuelService::Tick(18); }, {"changed", "changed"}, 0.9f, -1},
      {"a full refuel of a full tank raises nothing", {Init}, [] { FuelService::RefuelFull(); }, {}, 1, -1},
      {"a full refuel of an empty tank stops the clock", {Empty}, [] { FuelService::RefuelFull(); }, {"changed"}, 1,
       -1},
      {"consuming seconds drains without warning", {[] { FuelService::SetFuel01(40 * kSecond); }},
       [] { FuelService::ConsumeSeconds(20); }, {"changed"}, 20 * kSecond, -1},
      {"consuming everything empties without the empty event", {Init}, [] { FuelService::ConsumeSeconds(500); },
       {"changed"}, 0, 300},
      {"consuming no seconds changes nothing", {Init}, [] { FuelService::ConsumeSeconds(0); }, {}, 1, -1},
      {"consuming negative seconds changes nothing", {Init}, [] { FuelService::ConsumeSeconds(-5); }, {}, 1, -1},
      {"adding fuel to an empty tank stops the clock", {Empty}, [] { FuelService::AddFuel01(0.05f); }, {"changed"},
       0.05f, -1},
      {"taking fuel away to empty starts the clock", {Init}, [] { FuelService::AddFuel01(-2); }, {"changed"}, 0, 300},
      {"a ping with fuel in the tank raises nothing", {Init}, [] { FuelService::AutoRefillPing(); }, {}, 1, -1},
      {"a ping before the refill counts down", {Empty, [] { Later(120); }}, [] { FuelService::AutoRefillPing(); },
       {"tick"}, 0, 180},
      {"a ping after 300 s refills", {Empty, [] { Later(300); }}, [] { FuelService::AutoRefillPing(); },
       {"tick", "changed", "refilled"}, 1, -1},
      {"a ping long after 300 s refills", {Empty, [] { Later(3600); }}, [] { FuelService::AutoRefillPing(); },
       {"tick", "changed", "refilled"}, 1, -1},
      {"no refill without a ping", {Empty, [] { Later(3600); }}, [] {}, {}, 0, 0},
  };
  for (const Transition& c : cases) {
    SCOPED_TRACE(c.name);
    FuelService::ResetToProcessStart();
    // An earlier row may have moved the clock, so it is pinned to the start again.
    platform::Clock::Freeze(fuel_testing::kStart);
    for (const auto& step : c.before) step();
    // Listens from here on, so the events of the preparing steps are left out.
    FuelEventLog log;
    c.act();
    // Compared before the level is read, because the first read of a fresh tank raises an event of
    // its own.
    EXPECT_EQ(log.Names(), c.events);
    EXPECT_FLOAT_EQ(FuelService::Fuel01(), c.level);
    EXPECT_FLOAT_EQ(FuelService::AutoRefillSecondsLeft(), c.refillSecondsLeft);
  }
}

TEST_F(Service, TheFirstReadInARunRaisesTheFullTankToWhoeverListens) {
  FuelEventLog log;
  // Looking at the flag by name does not fill the tank; the SecondsLeft call below is the first
  // real read.
  EXPECT_FALSE(FuelService::ReadableValue("_initialized")->AsBool());
  EXPECT_EQ(FuelService::SecondsLeft(), FuelService::TOTAL_SECONDS);
  ASSERT_EQ(log.Names(), Names{"changed"});
  EXPECT_EQ(log.events[0].value, 1);
  EXPECT_FALSE(FuelService::IsEmpty());
  EXPECT_TRUE(FuelService::IsDraining());
  EXPECT_EQ(log.Names(), Names{"changed"});
}

TEST_F(Service, EmptyMeansAMillionthOrLessNotExactlyZero) {
  struct Case {
    float level;
    bool empty;
  };
  // The limit itself counts as empty. A millionth of the tank is 0.00018 s of driving, so what
  // rounding leaves behind does not keep a car going.
  for (const Case c : {Case{0, true}, Case{1e-6f, true}, Case{9e-7f, true}, Case{1.2e-6f, false}, Case{0.01f, false}}) {
    FuelService::SetFuel01(c.level);
    EXPECT_EQ(FuelService::IsEmpty(), c.empty) << c.level;
  }
}

TEST_F(Service, DrainingFrom35SecondsWarnsOnceAndEmptiesOnce) {
  DriveDownTo(35);
  FuelEventLog log;
  // 40 s of ticks for 35 s of fuel: the last 5 s fall on an empty tank and must raise nothing.
  for (int i = 0; i < 400; ++i) FuelService::Tick(0.1f);
  ASSERT_EQ(log.Count("warn"), 1);
  ASSERT_EQ(log.Count("empty"), 1);
  float warned = 0;
  for (const auto& e : log.events)
    if (e.name == "warn") warned = e.value;
  EXPECT_GT(warned, 0);
  EXPECT_LE(warned, FuelService::WARN_SECONDS);
  // The warning carries the seconds left after the tick that crossed 30, so it lies at most one
  // tick of 0.1 s below; 1e-3 allows for rounding.
  EXPECT_GT(warned, FuelService::WARN_SECONDS - 0.1f - 1e-3f);
  EXPECT_EQ(log.events.back().name, "empty");
  EXPECT_TRUE(FuelService::IsEmpty());
  EXPECT_FLOAT_EQ(FuelService::AutoRefillSecondsLeft(), 300);
}

TEST_F(Service, AStationFillTo5PercentReArmsTheEmptyEventButNotTheWarning) {
  DriveDownTo(0);  // warned and emptied on the way
  EXPECT_TRUE(FuelService::IsEmpty());
  FuelEventLog log;
  // 30 steps of 1/600 make 0.05, or 9 s of fuel. That is above empty, which arms the empty event,
  // but below 30 s, so the warning stays spent.
  for (int i = 0; i < 30; ++i) FuelService::AddFuel01(1.0f / 6 * 0.01f);  // 0.3 s of a 6 s station
  EXPECT_NEAR(FuelService::Fuel01(), 0.05f, 1e-5);
  EXPECT_EQ(FuelService::AutoRefillSecondsLeft(), -1);
  // Drops the change events of the fill, leaving those of the drive that follows.
  log.Clear();
  while (!FuelService::IsEmpty()) FuelService::Tick(0.1f);
  EXPECT_EQ(log.Count("empty"), 1);
  EXPECT_EQ(log.Count("warn"), 0);
  EXPECT_FLOAT_EQ(FuelService::AutoRefillSecondsLeft(), 300);
}

TEST_F(Service, AFillAboveTheWarningLevelReArmsTheWarning) {
  DriveDownTo(20);
  FuelService::AddFuel01(20 * kSecond);  // 40 s left
  FuelEventLog log;
  // Goes from 40 s to 29 s and so crosses the warning level a second time.
  FuelService::Tick(11);
  EXPECT_EQ(log.Names(), (Names{"changed", "warn"}));
}

TEST_F(Service, AFullRefuelReArmsBothEvents) {
  DriveDownTo(0);
  FuelService::RefuelFull();
  FuelEventLog log;
  // One tick for the whole tank jumps over the warning range, so just the empty event can show
  // here. The two ticks further down stop at 20 s on the way and show that the warning is armed as
  // well.
  FuelService::Tick(FuelService::TOTAL_SECONDS);
  EXPECT_EQ(log.Names(), (Names{"changed", "empty"}));
  FuelService::RefuelFull();
  log.Clear();
  FuelService::Tick(160);
  FuelService::Tick(20);
  EXPECT_EQ(log.Names(), (Names{"changed", "warn", "changed", "empty"}));
}

TEST_F(Service, SettingTheLevelNeverReArmsTheEvents) {
  DriveDownTo(0);
  // Fills the tank but leaves the empty event spent by the drive down, so running dry again is
  // silent.
  FuelService::SetFuel01(1);
  FuelEventLog log;
  FuelService::Tick(FuelService::TOTAL_SECONDS);
  EXPECT_EQ(log.Names(), Names{"changed"});
  EXPECT_TRUE(FuelService::IsEmpty());
}

TEST_F(Service, TheRefillClockCountsWallClockSecondsAndNeverGoesBelowZero) {
  FuelService::SetFuel01(0);
  struct Step {
    double later;
    float left;
  };
  // The waits add up: 0.5, 120.5, 300 and 900 s after emptying. Once 300 s have passed the answer
  // stays at 0, as nothing pings.
  for (const Step s : {Step{0, 300}, Step{0.5, 299.5f}, Step{120, 179.5f}, Step{179.5, 0}, Step{600, 0}}) {
    Later(s.later);
    EXPECT_FLOAT_EQ(FuelService::AutoRefillSecondsLeft(), s.left) << s.later;
  }
}

TEST_F(Service, TheAutomaticRefillRaisesTickZeroThenTheFullLevelThenRefilled) {
  DriveDownTo(0);
  Later(300);
  FuelEventLog log;
  FuelService::AutoRefillPing();
  ASSERT_EQ(log.Names(), (Names{"tick", "changed", "refilled"}));
  EXPECT_EQ(log.events[0].value, 0);
  EXPECT_EQ(log.events[1].value, 1);
  EXPECT_EQ(FuelService::AutoRefillSecondsLeft(), -1);
  // Both events are armed again.
  log.Clear();
  FuelService::Tick(160);
  FuelService::Tick(20);
  EXPECT_EQ(log.Names(), (Names{"changed", "warn", "changed", "empty"}));
}

TEST_F(Service, ARefillHandlerSeesTheTankAlreadyFull) {
  FuelService::SetFuel01(0);
  Later(300);
  // No level is negative, so reading 1 proves both that the handler ran and that the tank was full
  // by then.
  float seen = -1;
  // The subscription ends with this variable, so it has to live past the ping.
  auto sub = FuelService::OnAutoRefilled.SubscribeScoped([&] { seen = FuelService::Fuel01(); });
  FuelService::AutoRefillPing();
  EXPECT_EQ(seen, 1);
}

TEST_F(Service, ReadableByNameForScenarios) {
  // Must come before the lookups, which find the service by its registered name.
  game::RegisterFuelTypes();
  // Driven down by ticks, because setting the level to 0 would leave both event flags clear.
  DriveDownTo(0);
  bool known = false;
  auto read = [&](const char* name) { return platform::ReadServiceField("FuelService", name, &known); };
  EXPECT_TRUE(read("IsEmpty")->AsBool());
  EXPECT_TRUE(known);
  EXPECT_TRUE(read("_warnShown")->AsBool());
  EXPECT_TRUE(read("_emptyFired")->AsBool());
  // The pinned clock did not move during the drive, so the tank ran dry at the start time.
  EXPECT_EQ(read("_emptySinceUtc")->AsString(), "2024-05-01T12:00:00Z");
  EXPECT_EQ(read("AutoRefillSecondsLeft")->AsFloat(), 300);
  EXPECT_EQ(read("AUTO_REFILL_SECONDS")->AsInt(), 300);
  // An unknown field gives no value at all, not a default one.
  EXPECT_FALSE(read("fuel").has_value());
  FuelService::RefuelFull();
  EXPECT_EQ(read("_emptySinceUtc")->AsString(), "");
  EXPECT_EQ(read("_fuel01")->AsFloat(), 1);
}

// Components subscribe from the main thread, but any thread may; the
// handlers run on the thread that made the change.
TEST_F(Service, SubscribingFromOtherThreadsWhileTheTankDrainsLosesNothing) {
  FuelService::EnsureInit();
  std::atomic<int> calls{0};
  std::atomic<bool> stop{false};
  // Counts the threads that have started. The main thread waits for all four, so the ticks really
  // overlap with the subscribing.
  std::atomic<int> running{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      running.fetch_add(1);
      while (!stop) {
        platform::Subscription s = FuelService::OnFuelChanged01.Subscribe([&](float) { calls.fetch_add(1); });
        FuelService::OnFuelChanged01.Unsubscribe(s);
      }
    });
  }
  while (running < 4) std::this_thread::yield();
  // A plain int is enough: handlers run on the thread that makes the change, and here that is the
  // main thread alone.
  int changes = 0;
  auto mine = FuelService::OnFuelChanged01.SubscribeScoped([&](float) { ++changes; });
  // 20000 ticks of 0.05 s burn 1000 s, more than five tanks. Refuels raise changes too, so the
  // count may exceed the number of ticks but must not fall short of it.
  for (int i = 0; i < 20000; ++i) {
    FuelService::Tick(0.05f);
    if (FuelService::IsEmpty()) FuelService::RefuelFull();
  }
  stop = true;
  // Joined before the count is read, and before the locals the threads refer to go away. Just the
  // subscription made above is left then.
  for (auto& t : threads) t.join();
  EXPECT_GE(changes, 20000);
  EXPECT_EQ(FuelService::OnFuelChanged01.Count(), 1u);
}

}  // namespace
