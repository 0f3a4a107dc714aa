#include "platform/services/clock.h"

#include <cmath>
#include <ctime>

namespace platform {
namespace {

using Duration = std::chrono::system_clock::duration;

struct ClockState {
  bool manual = false;
  Clock::TimePoint manualNow{};
  Duration systemShift{};
};

ClockState& State() {
  static ClockState state;
  return state;
}

Duration FromSeconds(double seconds) {
  return std::chrono::round<Duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

Clock::TimePoint Clock::UtcNow() {
  const ClockState& state = State();
  if (state.manual) return state.manualNow;
  return std::chrono::system_clock::now() + state.systemShift;
}

double Clock::UtcSeconds() {
  return std::chrono::duration<double>(UtcNow().time_since_epoch()).count();
}

LocalDateTime Clock::LocalTime() {
  // Whole seconds, rounded down, so that a reading just before midnight never
  // shows the next day.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(UtcNow().time_since_epoch());
  const std::time_t instant = static_cast<std::time_t>(seconds.count());
  std::tm parts{};
  localtime_r(&instant, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

void Clock::StartManual(TimePoint start) {
  ClockState& state = State();
  state.manual = true;
  state.manualNow = start;
  state.systemShift = {};
}

void Clock::Advance(double seconds) {
  ClockState& state = State();
  if (state.manual) {
    state.manualNow += FromSeconds(seconds);
  } else {
    state.systemShift += FromSeconds(seconds);
  }
}

void Clock::UseSystem() { State() = ClockState{}; }

bool Clock::IsManual() { return State().manual; }

}  // namespace platform
