#pragma once
// The process's one wall clock, for UTC and local time alike.
// It either follows the system clock or runs manually: a manual clock stands
// still until Advance moves it, which is how tests pin time and how the
// headless runner steps it by each frame's time. Local time is always derived
// from the same instant as UTC, so moving one moves the other by the same
// amount. Main thread only.

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A broken-down local time; month is 1-12, day 1-31.
struct LocalDateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // The clock holds the years 1970 to 2200 (UTC), so that every instant the
  // game keeps, and the time between any two, fits a TimePoint. Setting or
  // moving the clock past either end stops it there.
  static constexpr TimePoint kEarliest{std::chrono::sys_days{std::chrono::year{1970} / 1 / 1}};
  // The last tick of 2200, whatever the system clock's tick (nanoseconds
  // with libstdc++, microseconds with libc++).
  static constexpr TimePoint kLatest =
      TimePoint{std::chrono::sys_days{std::chrono::year{2201} / 1 / 1}} - TimePoint::duration{1};
  static TimePoint Clamped(TimePoint instant) { return std::clamp(instant, kEarliest, kLatest); }
  // `from` moved by `seconds`, stopping at the ends; not-a-number moves nothing.
  static TimePoint Moved(TimePoint from, double seconds);

  static TimePoint UtcNow();
  // Seconds since the Unix epoch, with the fraction.
  static double UtcSeconds();
  // The current instant in the process's time zone (TZ).
  static LocalDateTime LocalTime();

  // Switches to a manual clock standing at `start`.
  static void StartManual(TimePoint start = std::chrono::system_clock::now());
  // The same as StartManual(at); reads better where a test pins the time.
  static void Freeze(TimePoint at) { StartManual(at); }
  // Moves the clock by `seconds` (may be negative), at most to either end. On
  // the system clock this shifts every later reading by the same amount until
  // UseSystem.
  static void Advance(double seconds);
  // Back to the real system clock, with no shift.
  static void UseSystem();
  static bool IsManual();
};

// Local dates and times as text, in the process's time zone (TZ); `pattern`
// is a strftime pattern ("%m/%d/%Y %H:%M:%S").
// - Writing drops the fraction of a second, so reading back gives the whole
//   second at or before the instant written.
// - Reading takes the whole text (trailing blanks aside); text that does not
//   fit the pattern, names a day that does not exist (February 30), or a time
//   outside the clock's years, gives none.
std::string FormatLocalTime(Clock::TimePoint instant, std::string_view pattern);
std::optional<Clock::TimePoint> ParseLocalTime(std::string_view text, std::string_view pattern);
// The same local wall time `days` calendar days later (earlier when
// negative), fraction kept: across a daylight-saving change a day is 23 or
// 25 hours long. A result beyond the clock's years stops at the end.
Clock::TimePoint AddLocalDays(Clock::TimePoint instant, int days);

}  // namespace platform
