#include "platform/services/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

using namespace std::chrono;
using platform::Clock;
using platform::LocalDateTime;

// Runs each test in a fixed zone without daylight saving, five and a half
// hours ahead of UTC, so local readings are known exactly.
class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied at once, because setenv may invalidate the pointer from getenv. The optional tells an
    // unset variable from an empty one, so TearDown can restore either.
    if (const char* zone = std::getenv("TZ")) savedZone_ = zone;
    // The sign in TZ is reversed from everyday use: minus means ahead of UTC. The C library takes
    // up the change at tzset.
    setenv("TZ", "XST-05:30", 1);
    tzset();
  }
  void TearDown() override {
    Clock::UseSystem();
    if (savedZone_) {
      setenv("TZ", savedZone_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  static Clock::TimePoint Utc(year_month_day date, hours h, minutes m, seconds s) {
    return sys_days{date} + h + m + s;
  }

 private:
  std::optional<std::string> savedZone_;
};

TEST_F(ClockTest, LocalTimeFollowsTheFrozenInstant) {
  Clock::Freeze(Utc(2024y / 2 / 28, 20h, 15min, 7s));
  EXPECT_TRUE(Clock::IsManual());
  // 20:15:07 plus 5:30 is 01:45:07 on the next day, which in the leap year 2024 is 29 February.
  EXPECT_EQ(Clock::LocalTime(), (LocalDateTime{2024, 2, 29, 1, 45, 7}));
  EXPECT_DOUBLE_EQ(Clock::UtcSeconds(), duration<double>(Clock::UtcNow().time_since_epoch()).count());
}

TEST_F(ClockTest, AdvanceMovesUtcAndLocalTogether) {
  struct Step {
    double seconds;
    Clock::TimePoint utc;
    LocalDateTime local;
  };
  const Clock::TimePoint start = Utc(2024y / 2 / 28, 18h, 29min, 0s);
  // The steps add up, so each expected instant is measured from start, not from the row above.
  // 18:29 UTC is 23:59 local; the last row steps back over midnight from 1 March to 29 February.
  const Step steps[] = {
      {59.9, start + 59900ms, {2024, 2, 28, 23, 59, 59}},  // a fraction short of midnight stays on the 28th
      {0.1, start + 60s, {2024, 2, 29, 0, 0, 0}},
      {300, start + 360s, {2024, 2, 29, 0, 5, 0}},
      {86400, start + 360s + days(1), {2024, 3, 1, 0, 5, 0}},
      {-3600, start + 360s + days(1) - 1h, {2024, 2, 29, 23, 5, 0}},
  };
  Clock::StartManual(start);
  for (const Step& step : steps) {
    Clock::Advance(step.seconds);
    // An exact comparison: a tick lost in converting 59.9 or 0.1 seconds would show here.
    EXPECT_EQ(Clock::UtcNow(), step.utc) << "after advancing " << step.seconds << " s";
    EXPECT_EQ(Clock::LocalTime(), step.local) << "after advancing " << step.seconds << " s";
  }
}

TEST_F(ClockTest, UtcSecondsKeepsTheFraction) {
  Clock::Freeze(Clock::TimePoint{} + 1500ms);
  EXPECT_DOUBLE_EQ(Clock::UtcSeconds(), 1.5);
  Clock::Advance(0.25);
  EXPECT_DOUBLE_EQ(Clock::UtcSeconds(), 1.75);
}

// The reading lies between two system readings taken around it, moved by `shift`.
void ExpectSystemTimeShiftedBy(system_clock::duration shift) {
  // Real time moves between calls, so no exact value can be expected, only one between the two
  // neighbours.
  const auto before = system_clock::now();
  const auto reading = Clock::UtcNow();
  const auto after = system_clock::now();
  EXPECT_LE(before + shift, reading);
  EXPECT_LE(reading, after + shift);
}

TEST_F(ClockTest, UseSystemReturnsToTheRealClock) {
  // One billion seconds after the epoch, far from the present, so a freeze left in force would
  // fall outside the bracket.
  Clock::Freeze(Utc(2001y / 9 / 9, 1h, 46min, 40s));
  Clock::UseSystem();
  EXPECT_FALSE(Clock::IsManual());
  ExpectSystemTimeShiftedBy({});
}

TEST_F(ClockTest, AdvanceShiftsTheSystemClockUntilUseSystem) {
  Clock::UseSystem();
  // In system mode an advance moves the offset and does not switch to manual; UseSystem clears it
  // again.
  Clock::Advance(86400);
  EXPECT_FALSE(Clock::IsManual());
  ExpectSystemTimeShiftedBy(days(1));

  Clock::UseSystem();
  ExpectSystemTimeShiftedBy({});
}

// The clock holds the years 1970 to 2200: set or moved past an end, by any
// amount, it stops there (a time point of nanoseconds would overflow in 2262).
TEST_F(ClockTest, SetOrMovedPastItsYearsTheClockStopsAtTheEnd) {
  EXPECT_EQ(Clock::kEarliest, Utc(1970y / 1 / 1, 0h, 0min, 0s));
  EXPECT_EQ(Clock::kLatest, Utc(2201y / 1 / 1, 0h, 0min, 0s) - Clock::TimePoint::duration(1)) << "the last tick of 2200";

  Clock::Freeze(Utc(2200y / 12 / 31, 23h, 0min, 0s));
  for (int step = 0; step < 24; ++step) Clock::Advance(315360000);
  EXPECT_EQ(Clock::UtcNow(), Clock::kLatest);
  Clock::Advance(1e300);
  EXPECT_EQ(Clock::UtcNow(), Clock::kLatest);
  Clock::Advance(-1e300);
  EXPECT_EQ(Clock::UtcNow(), Clock::kEarliest);
  Clock::Freeze(Clock::TimePoint::min());
  EXPECT_EQ(Clock::UtcNow(), Clock::kEarliest);

  Clock::UseSystem();
  Clock::Advance(1e300);
  EXPECT_EQ(Clock::UtcNow(), Clock::kLatest);
}

}  // namespace
