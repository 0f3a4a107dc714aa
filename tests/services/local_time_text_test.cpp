/*
 * Checks conversion between instants and local wall-clock text, and the adding of calendar days,
 * against UTC instants worked out by hand. The fixture sets TZ before each test and restores it
 * afterwards, because the zone is state shared by the whole process. Two tests switch to a zone
 * with daylight saving, where a wall time can occur twice and a day can last 23 or 25 hours.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "platform/services/clock.h"

namespace {

using namespace std::chrono;
using platform::Clock;
using platform::FormatLocalTime;
using platform::ParseLocalTime;

constexpr const char* kPattern = "%m/%d/%Y %H:%M:%S";

// Runs in a zone given by each test, putting the process's zone back after.
class LocalTimeTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The text is copied because the pointer from getenv may not survive the setenv that follows.
    // An empty optional means TZ was not set at all.
    if (const char* zone = std::getenv("TZ")) savedZone_ = zone;
    // POSIX zones count westward, so -05:30 lies five and a half hours ahead of UTC.
    UseZone("XST-05:30");
  }
  void TearDown() override {
    if (savedZone_) setenv("TZ", savedZone_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  static void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    // Makes the C library take up the changed TZ; localtime_r need not look at it by itself.
    tzset();
  }
  static Clock::TimePoint Utc(year_month_day date, hours h, minutes m, seconds s) { return sys_days{date} + h + m + s; }

 private:
  std::optional<std::string> savedZone_;
};

TEST_F(LocalTimeTextTest, WritesLocalTimeWithoutTheFractionAndReadsItBack) {
  // 20:15:07 UTC plus 5:30 is 01:45:07 on the next day, here the leap day. The 900 ms are cut off,
  // not rounded up to :08.
  const Clock::TimePoint instant = Utc(2024y / 2 / 28, 20h, 15min, 7s) + 900ms;
  EXPECT_EQ(FormatLocalTime(instant, kPattern), "02/29/2024 01:45:07");
  EXPECT_EQ(ParseLocalTime("02/29/2024 01:45:07", kPattern), Utc(2024y / 2 / 28, 20h, 15min, 7s));
  EXPECT_EQ(FormatLocalTime(instant, "%Y-%m-%d %H.%M"), "2024-02-29 01.45");
  EXPECT_EQ(ParseLocalTime("02/29/2024 01:45:07  ", kPattern), Utc(2024y / 2 / 28, 20h, 15min, 7s))
      << "trailing blanks are no part of the text";
}

TEST_F(LocalTimeTextTest, TextThatDoesNotFitThePatternIsUnreadable) {
  // February 30 has the right shape but is no date; mktime alone would turn it into March 1.
  for (const char* text : {"", "soon", "02/29/2024", "02/29/2024 01:45:07 tomorrow", "13/01/2024 00:00:00",
                           "02/30/2024 10:00:00", "2024-02-29 01:45:07"}) {
    EXPECT_EQ(ParseLocalTime(text, kPattern), std::nullopt) << '"' << text << '"';
  }
}

TEST_F(LocalTimeTextTest, AWallTimeOfTheRepeatedHourReadsAsItsLaterInstant) {
  UseZone("EST5EDT,M3.2.0,M11.1.0");
  // 01:30 comes twice this night, at 05:30 UTC in EDT and at 06:30 UTC in EST.
  EXPECT_EQ(ParseLocalTime("11/03/2024 01:30:00", kPattern), Utc(2024y / 11 / 3, 6h, 30min, 0s)) << "EST, not EDT";
  EXPECT_EQ(ParseLocalTime("11/03/2024 00:30:00", kPattern), Utc(2024y / 11 / 3, 4h, 30min, 0s));
  EXPECT_EQ(ParseLocalTime("11/03/2024 02:30:00", kPattern), Utc(2024y / 11 / 3, 7h, 30min, 0s));
  EXPECT_EQ(ParseLocalTime("07/01/2024 01:30:00", kPattern), Utc(2024y / 7 / 1, 5h, 30min, 0s));
}

TEST_F(LocalTimeTextTest, ADayLaterIsTheSameWallTimeAlsoAcrossDaylightSaving) {
  UseZone("EST5EDT,M3.2.0,M11.1.0");
  struct Case {
    Clock::TimePoint from;
    Clock::TimePoint to;
  };
  // The first two cases go from noon to noon: 17:00 UTC is 12:00 EST, and 16:00 UTC the next day
  // is 12:00 EDT.
  const Case cases[] = {
      {Utc(2024y / 3 / 9, 17h, 0min, 0s) + 250ms, Utc(2024y / 3 / 10, 16h, 0min, 0s) + 250ms},  // 23 hours
      {Utc(2024y / 11 / 2, 16h, 0min, 0s), Utc(2024y / 11 / 3, 17h, 0min, 0s)},                 // 25 hours
      {Utc(2024y / 5 / 14, 9h, 30min, 0s), Utc(2024y / 5 / 15, 9h, 30min, 0s)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::AddLocalDays(c.from, 1), c.to) << FormatLocalTime(c.from, kPattern);
    EXPECT_EQ(FormatLocalTime(platform::AddLocalDays(c.from, 1), "%H:%M:%S"), FormatLocalTime(c.from, "%H:%M:%S"));
  }
  EXPECT_EQ(platform::AddLocalDays(Utc(2024y / 3 / 10, 16h, 0min, 0s), -1), Utc(2024y / 3 / 9, 17h, 0min, 0s));
}

// Dates beyond the clock's years are refused when read and stop at the end
// when a day is added, instead of overflowing.
TEST_F(LocalTimeTextTest, DatesBeyondTheClocksYearsAreRefusedOrStopAtTheEnd) {
  for (const char* text : {"09/22/1677 00:12:42", "12/31/1969 23:59:59", "04/12/2262 05:17:16", "12/31/9999 23:59:59"})
    EXPECT_EQ(ParseLocalTime(text, kPattern), std::nullopt) << text;
  EXPECT_EQ(ParseLocalTime("12/31/2200 10:00:00", kPattern), Utc(2200y / 12 / 31, 4h, 30min, 0s));

  const Clock::TimePoint lastDay = Utc(2200y / 12 / 31, 12h, 0min, 0s);
  EXPECT_EQ(platform::AddLocalDays(lastDay, 1), Clock::kLatest);
  // The extreme day counts must stop at the ends too, not wrap around.
  EXPECT_EQ(platform::AddLocalDays(lastDay, std::numeric_limits<int>::max()), Clock::kLatest);
  EXPECT_EQ(platform::AddLocalDays(Utc(1970y / 1 / 1, 12h, 0min, 0s), -1), Clock::kEarliest);
  EXPECT_EQ(platform::AddLocalDays(lastDay, std::numeric_limits<int>::min()), Clock::kEarliest);
  EXPECT_EQ(platform::AddLocalDays(lastDay, -1), Utc(2200y / 12 / 30, 12h, 0min, 0s));
}

}  // namespace
