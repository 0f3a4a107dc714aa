/*
 * Checks the countdown that opens one bonus colour per car 24 hours after the first visit. Enter
 * visits the garage, where the bonus reads its deadline from the store or writes a new one, and
 * later frames compare it with the clock and update the timer text. Tests steer this by moving the
 * manual clock and by filling the store before Enter. The deadline is stored as local time in
 * whole seconds, which matters for time zones and for the last second shown.
 */
#include "garage/daily_bonus.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "garage_fixture.h"

namespace {

using garage_testing::GarageScene;
using garage_testing::kDt;
using garage_testing::kOpenColour;
using garage_testing::kTimeColour;
using platform::Clock;

class DailyBonusTest : public GarageScene {
 protected:
  // A missing key reads as -1 and so does not count as open.
  bool Opened(int car = 0) { return Store().ReadInt("ColorState_" + std::to_string(car) + "_2", -1) == 0; }
  bool LockShown() const { return Shown(colourLocks[kTimeColour]); }
  // Frames until car 0's bonus has taken its deadline.
  void UntilChecked() {
    // dateNow keeps its default value until the bonus has run its check. The loop gives up after
    // 10 frames, and the assertion then reports it. ASSERT_NE leaves only this helper, not the
    // calling test.
    for (int i = 0; i < 10 && Bonus(0)->dateNow == Clock::TimePoint{}; ++i) Frame();
    ASSERT_NE(Bonus(0)->dateNow, Clock::TimePoint{});
  }
};

TEST_F(DailyBonusTest, FirstStartStoresADeadlineADayAheadAndCountsDown) {
  Enter();
  EXPECT_EQ(TextOf(bonusTimer), "23:59:59") << "from the first frame";
  Frames(2);
  EXPECT_EQ(Store().ReadString("LastPlayTime_0_2"), "05/15/2024 15:00:00");
  EXPECT_EQ(TextOf(bonusTimer), "23:59:59");
  EXPECT_EQ(TextOf(bonusTimer2), "23:59:59");
  // An hour and two minutes off 23:59:59 gives 22:57:59.
  Clock::Advance(3600 + 120);
  Frame();
  EXPECT_EQ(TextOf(bonusTimer), "22:57:59");
  EXPECT_FALSE(Opened());
  EXPECT_TRUE(LockShown());
}

// On the days the clocks change as on any other, the countdown starts at
// 23:59:59 from the first frame and the colour opens 24 hours after the
// visit, not a wall-clock day later.
TEST_F(DailyBonusTest, TheDeadlineIsTwentyFourHoursOfRealTimeAlsoWhenTheClocksChange) {
  using namespace std::chrono;
  // A zone five hours behind UTC with summer time from the second Sunday in March to the first in
  // November. tzset makes the C library take up the new value.
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  tzset();
  struct Case {
    const char* day;
    Clock::TimePoint visit;
    const char* stored;
  };
  // Each visit is at 12:00 UTC. On 6 November that is 08:00 summer time, and 24 hours later it is
  // 07:00 standard time. In March it goes the other way, from 07:00 to 08:00.
  const Case cases[] = {
      {"clocks back", sys_days{2027y / 11 / 6} + 12h, "11/07/2027 07:00:00"},
      {"clocks forward", sys_days{2027y / 3 / 13} + 12h, "03/14/2027 08:00:00"},
      {"an ordinary day", sys_days{2027y / 6 / 1} + 12h, "06/02/2027 08:00:00"},
  };
  // The clock at `at` when the next frame runs.
  const auto frameBefore = [](Clock::TimePoint at) {
    // Frame advances the clock by kDt before the bonus looks at it, so the clock starts one frame
    // early to land exactly on `at`.
    Clock::StartManual(at - round<Clock::TimePoint::duration>(duration<double>(kDt)));
  };
  for (const Case& c : cases) {
    platform::PrefsStore::SetCurrent(nullptr);
    frameBefore(c.visit);
    Enter();
    EXPECT_EQ(TextOf(bonusTimer), "23:59:59") << c.day << ", the first frame";
    EXPECT_EQ(Store().ReadString("LastPlayTime_0_2"), c.stored) << c.day;
    EXPECT_EQ(Bonus(0)->dateLate, c.visit + 24h) << c.day;
    // With 1.5 s left the text shows 00:00:01, as fractions of a second are cut off.
    frameBefore(c.visit + 24h - 1500ms);
    Frame();
    EXPECT_EQ(TextOf(bonusTimer), "00:00:01") << c.day;
    EXPECT_FALSE(Opened()) << c.day;
    // Opening needs a time strictly after the deadline: on the exact instant the text is zero but
    // the colour stays locked, and one microsecond later it opens.
    frameBefore(c.visit + 24h);
    Frame();
    EXPECT_EQ(TextOf(bonusTimer), "00:00:00") << c.day << ", the deadline";
    EXPECT_FALSE(Opened()) << c.day;
    frameBefore(c.visit + 24h + 1us);
    Frame();
    EXPECT_TRUE(Opened()) << c.day << ", just past the deadline";
  }
}

// A deadline in the hour that the clocks repeat is stored as wall time and
// read back as the later of its two instants: the colour opens an hour late
// rather than early.
TEST_F(DailyBonusTest, AStoredDeadlineInTheRepeatedHourReadsAsTheLaterInstant) {
  using namespace std::chrono;
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  tzset();
  // 01:30 occurs twice that night, at 05:30 and at 06:30 UTC. The clock starts at 05:00 UTC, so
  // the later reading leaves an hour and a half, shown as 01:29:59 once a frame has passed.
  Store().WriteString("LastPlayTime_0_2", "11/07/2027 01:30:00");
  Clock::StartManual(sys_days{2027y / 11 / 7} + 5h);
  Enter();
  EXPECT_EQ(Bonus(0)->dateLate, sys_days{2027y / 11 / 7} + 6h + 30min);
  EXPECT_EQ(TextOf(bonusTimer), "01:29:59");
}

TEST_F(DailyBonusTest, ComingBackAfterTheDeadlineOpensTheColourAtOnce) {
  // This is an hour before the fixture's starting time, which the first test shows to be 15:00 on
  // the same day.
  Store().WriteString("LastPlayTime_0_2", "05/14/2024 14:00:00");
  Enter();
  Frame();
  EXPECT_TRUE(Opened());
  EXPECT_FALSE(LockShown());
  EXPECT_FALSE(Bonus(0)->isWorked);
  // An overdue deadline shows as zero and not as a negative time, and the stored text is left as
  // it was.
  EXPECT_EQ(TextOf(bonusTimer), "00:00:00");
  EXPECT_EQ(BodyMaterial(0), "paint0") << "the paint stays as it was";
  EXPECT_EQ(Store().ReadString("LastPlayTime_0_2"), "05/14/2024 14:00:00");

  Enter();
  Frames(2);
  EXPECT_FALSE(Bonus(0)->isWorked) << "an open colour has no countdown";
  EXPECT_FALSE(LockShown());
}

TEST_F(DailyBonusTest, WhenTheTimeIsUpTheColourOpensAndItsDialogCloses) {
  Enter();
  Frames(2);
  Click(colourButtons[kTimeColour]);
  ASSERT_TRUE(Shown(dialogTimeRemain));
  // The clock is set to the deadline itself, and the frame that follows carries it just past.
  Clock::StartManual(Bonus(0)->dateLate);
  Frame();
  EXPECT_TRUE(Opened());
  EXPECT_FALSE(Shown(dialogTimeRemain));
  EXPECT_FALSE(LockShown());
  EXPECT_EQ(BodyMaterial(0), "paint0");
  EXPECT_FALSE(Store().Contains("CarColor0"));
}

TEST_F(DailyBonusTest, AClockMovedBackTwoDaysShowsOnlyHoursMinutesAndSeconds) {
  Enter();
  Frames(2);
  const Clock::TimePoint deadline = Bonus(0)->dateLate;
  // Two days back leaves almost three days to go. The text drops the whole days and shows only the
  // remaining 23:59:59.
  Clock::Advance(-2 * 86400);
  Frame();
  EXPECT_EQ(TextOf(bonusTimer), "23:59:59");
  // Half a second before the deadline the text is already zero while the colour is still locked.
  // The next half second of frames takes the clock past it.
  Clock::StartManual(deadline - std::chrono::milliseconds(500));
  Frame();
  EXPECT_EQ(TextOf(bonusTimer), "00:00:00");
  EXPECT_FALSE(Opened()) << "the stored deadline has not passed";
  FramesFor(0.5);
  EXPECT_TRUE(Opened());
}

// Text that cannot be parsed does not block the bonus for good. The first check leaves the colour
// locked, and the frame after it opens it.
TEST_F(DailyBonusTest, AnUnreadableDeadlineOpensTheColourOnTheNextFrame) {
  Store().WriteString("LastPlayTime_0_2", "tomorrow, maybe");
  Enter();
  UntilChecked();
  EXPECT_FALSE(Opened());
  Frame();
  EXPECT_TRUE(Opened());
}

// A countdown runs only for an owned car whose colour is not open. A stored 2 counts as locked,
// since only 0 means open. Where no countdown runs, no deadline is written either.
TEST_F(DailyBonusTest, WaitsWhileTheColourIsOpenOrTheCarIsNotOwned) {
  struct Case {
    const char* what;
    std::optional<std::string> key;  // stored as 0 or 1 before the visit
    int value;
    int car;
    bool counting;
  };
  const Case cases[] = {
      {"car 0, nothing stored", std::nullopt, 0, 0, true},
      {"car 0, colour open", "ColorState_0_2", 0, 0, false},
      {"car 1, not bought", std::nullopt, 0, 1, false},
      {"car 1, bought", "Car1Open", 1, 1, true},
      {"car 0, colour stored locked", "ColorState_0_2", 2, 0, true},
  };
  for (const Case& c : cases) {
    platform::PrefsStore::SetCurrent(nullptr);
    if (c.key) Store().WriteInt(*c.key, c.value);
    Enter();
    // Car 1 has to be selected first, since the visit starts with car 0.
    if (c.car == 1) garage->OnBtnNext();
    Frames(3);
    const std::string key = "LastPlayTime_" + std::to_string(c.car) + "_2";
    EXPECT_EQ(Bonus(c.car)->isWorked, c.counting) << c.what;
    EXPECT_EQ(Store().Contains(key), c.counting) << c.what;
  }
}

// PlayerBuyedCar takes up the deadline already stored instead of starting a new day, so the hour
// that has passed still counts.
TEST_F(DailyBonusTest, ALaterPurchaseKeepsTheStoredDeadline) {
  Enter();
  Frames(2);
  const std::string stored = Store().ReadString("LastPlayTime_0_2");
  Clock::Advance(3600);
  Bonus(0)->PlayerBuyedCar();
  Frame();
  EXPECT_EQ(Store().ReadString("LastPlayTime_0_2"), stored);
  EXPECT_EQ(TextOf(bonusTimer), "22:59:59") << "read back to the whole second";
}

TEST_F(DailyBonusTest, TheDeadlineIsWrittenInTheDateTimeFormatOfTheGameSettings) {
  platform::GameSettings::Set("dateTimeFormat", platform::Value(std::string("%Y-%m-%d %H.%M.%S")));
  Enter();
  Frames(2);
  EXPECT_EQ(Store().ReadString("LastPlayTime_0_2"), "2024-05-15 15.00.00");
  Clock::Advance(7200);
  // The second visit has to read back what the first one wrote. Two hours are gone, so 21:59:59 is
  // left; text that failed to parse would have opened the colour instead.
  Enter();
  Frames(2);
  EXPECT_EQ(TextOf(bonusTimer), "21:59:59");
  EXPECT_FALSE(Opened());
}

}  // namespace
