/*
 * Gives the program its time, either the system clock plus a shift or a manual clock that moves
 * only when told, and converts between instants and local wall time. One ClockState behind State()
 * holds the mode, and the readings all go through UtcNow. Movements pass through Moved, which
 * stops at kEarliest and kLatest. Local conversions work in whole seconds through the C library
 * and check the range before returning to the clock's finer ticks.
 */
#include "platform/services/clock.h"

#include <cctype>
#include <cmath>
#include <ctime>

namespace platform {
namespace {

using Duration = std::chrono::system_clock::duration;

// manualNow counts only in manual mode and systemShift only in system mode.
struct ClockState {
  bool manual = false;
  Clock::TimePoint manualNow{};
  Duration systemShift{};
};

ClockState& State() {
  static ClockState state;
  return state;
}

// Rounds to the nearest tick without a range check, so the caller has to bound the seconds first,
// as Moved does.
Duration FromSeconds(double seconds) {
  return std::chrono::round<Duration>(std::chrono::duration<double>(seconds));
}

std::chrono::sys_seconds WholeSeconds(Clock::TimePoint instant) {
  // Rounds towards the past, also before 1970: -0.5 s becomes -1 s, not 0.
  return std::chrono::floor<std::chrono::seconds>(instant);
}

std::tm LocalParts(std::chrono::sys_seconds instant) {
  const std::time_t t = static_cast<std::time_t>(instant.time_since_epoch().count());
  std::tm parts{};
  localtime_r(&t, &parts);
  return parts;
}

// Takes parts by value because mktime rewrites the fields it is given.
std::optional<std::chrono::sys_seconds> MakeTime(std::tm parts, int isDst) {
  parts.tm_isdst = isDst;
  const std::time_t t = std::mktime(&parts);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return std::chrono::sys_seconds{std::chrono::seconds{t}};
}

bool SameWallTime(const std::tm& a, const std::tm& b) {
  return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday && a.tm_hour == b.tm_hour &&
         a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

// The instant of local `parts`, letting the zone decide daylight saving. A
// wall time that happens twice (the hour repeated when the clocks go back)
// gives the later instant.
std::optional<std::chrono::sys_seconds> InstantOf(std::tm parts) {
  std::optional<std::chrono::sys_seconds> later;
  // Tries the time as standard and as daylight saving time, keeping a result only if it reads back
  // as the same wall time. If clocks go back from 02:00 (UTC+1) to 01:00 (UTC+0), 01:30 gives
  // 01:30 UTC and 00:30 UTC; both read back, and the later wins.
  for (const int isDst : {0, 1}) {
    const std::optional<std::chrono::sys_seconds> instant = MakeTime(parts, isDst);
    if (instant && SameWallTime(LocalParts(*instant), parts) && (!later || *instant > *later)) later = instant;
  }
  // Reached with nothing kept for a wall time skipped when clocks go forward, or for fields out of
  // range such as day 33, which mktime then normalises.
  return later ? later : MakeTime(parts, -1);
}

// In whole seconds, which reach far beyond the clock's years without overflowing.
bool WithinClockYears(std::chrono::sys_seconds instant) {
  return instant >= std::chrono::floor<std::chrono::seconds>(Clock::kEarliest) &&
         instant <= std::chrono::floor<std::chrono::seconds>(Clock::kLatest);
}

}  // namespace

Clock::TimePoint Clock::Moved(TimePoint from, double seconds) {
  // With from inside the range, toEarliest is at most 0 and toLatest at least 0, so the
  // comparisons below catch every distance that would leave it, infinities included.
  from = Clamped(from);
  const double toEarliest = std::chrono::duration<double>(kEarliest - from).count();
  const double toLatest = std::chrono::duration<double>(kLatest - from).count();
  // NaN fails both comparisons below and would otherwise reach the conversion to ticks.
  if (std::isnan(seconds)) return from;
  if (seconds <= toEarliest) return kEarliest;
  if (seconds >= toLatest) return kLatest;
  return Clamped(from + FromSeconds(seconds));
}

Clock::TimePoint Clock::UtcNow() {
  const ClockState& state = State();
  if (state.manual) return state.manualNow;
  return Clamped(std::chrono::system_clock::now() + state.systemShift);
}

double Clock::UtcSeconds() {
  return std::chrono::duration<double>(UtcNow().time_since_epoch()).count();
}

LocalDateTime Clock::LocalTime() {
  // Whole seconds, rounded down, so that a reading just before midnight never
  // shows the next day.
  const std::tm parts = LocalParts(WholeSeconds(UtcNow()));
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

void Clock::StartManual(TimePoint start) {
  ClockState& state = State();
  state.manual = true;
  state.manualNow = Clamped(start);
  state.systemShift = {};
}

void Clock::Advance(double seconds) {
  ClockState& state = State();
  if (state.manual) {
    state.manualNow = Moved(state.manualNow, seconds);
  } else {
    const TimePoint system = std::chrono::system_clock::now();
    // The shift is taken from the stopped result, so advancing past an end does not pile up: from
    // kLatest, Advance(-10) goes back ten seconds at once. Otherwise calls add up, 10 and then 5
    // giving 15.
    state.systemShift = Moved(system + state.systemShift, seconds) - Clamped(system);
  }
}

void Clock::UseSystem() { State() = ClockState{}; }

bool Clock::IsManual() { return State().manual; }

std::string FormatLocalTime(Clock::TimePoint instant, std::string_view pattern) {
  const std::tm parts = LocalParts(WholeSeconds(instant));
  char text[256];
  // strftime returns 0 when the text and its terminator do not fit in the buffer, and the result
  // is then empty.
  const size_t length = std::strftime(text, sizeof text, std::string(pattern).c_str(), &parts);
  return std::string(text, length);
}

std::optional<Clock::TimePoint> ParseLocalTime(std::string_view text, std::string_view pattern) {
  const std::string whole(text);
  std::tm parts{};
  // Fields the pattern leaves out fall back to 1 January 1970, so "15:30" read with "%H:%M" is
  // that day at 15:30 local time.
  parts.tm_year = 70;
  parts.tm_mday = 1;
  const char* rest = strptime(whole.c_str(), std::string(pattern).c_str(), &parts);
  if (!rest) return std::nullopt;
  while (std::isspace(static_cast<unsigned char>(*rest))) ++rest;
  if (*rest != '\0') return std::nullopt;
  const std::optional<std::chrono::sys_seconds> instant = InstantOf(parts);
  // The range is checked in whole seconds, before the conversion to TimePoint could overflow.
  if (!instant || !WithinClockYears(*instant)) return std::nullopt;
  // mktime rolls February 30 over into March; such a day was never written.
  const std::tm back = LocalParts(*instant);
  // Only the day is compared: an hour skipped by daylight saving still parses if mktime keeps it
  // on the same day.
  if (back.tm_year != parts.tm_year || back.tm_mon != parts.tm_mon || back.tm_mday != parts.tm_mday)
    return std::nullopt;
  return Clock::TimePoint{*instant};
}

Clock::TimePoint AddLocalDays(Clock::TimePoint instant, int days) {
  instant = Clock::Clamped(instant);
  // More days than the clock's years hold stops at the end without the sum,
  // which could overflow the day of the month.
  constexpr int kDaysTheClockHolds = 232 * 366;
  if (days > kDaysTheClockHolds) return Clock::kLatest;
  if (days < -kDaysTheClockHolds) return Clock::kEarliest;
  const std::chrono::sys_seconds whole = WholeSeconds(instant);
  std::tm parts = LocalParts(whole);
  // Moves the calendar day and keeps the wall time, so a day across a clock change lasts 23 or 25
  // hours. 30 January plus 3 becomes day 33, which mktime turns into 2 February.
  parts.tm_mday += days;
  const std::optional<std::chrono::sys_seconds> moved = InstantOf(parts);
  if (!moved) return Clock::Moved(instant, days * 86400.0);
  if (!WithinClockYears(*moved))
    return *moved < std::chrono::floor<std::chrono::seconds>(Clock::kEarliest) ? Clock::kEarliest : Clock::kLatest;
  // Puts back the fraction of a second that WholeSeconds cut off.
  return Clock::Clamped(*moved + (instant - whole));
}

}  // namespace platform
