/*
 * Keeps one fuel level for the whole process and turns changes in it into events. Outside
 * initialisation and reset, the level changes through SetFuel01, which clamps it, starts or clears
 * the refill clock and raises OnFuelChanged01. Tick adds the warning and empty events, and
 * AutoRefillPing turns an elapsed clock into a full tank. Handlers run inside these calls and may
 * call back into the service.
 */
#include "fuel/fuel_service.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <string>

namespace game {

platform::Event<float> FuelService::OnFuelChanged01;
platform::Event<float> FuelService::OnWarn;
platform::Event<> FuelService::OnEmpty;
platform::Event<float> FuelService::OnAutoRefillTick;
platform::Event<> FuelService::OnAutoRefilled;

bool FuelService::_initialized = false;
float FuelService::_fuel01 = 0;
bool FuelService::_draining = true;
bool FuelService::_warnShown = false;
bool FuelService::_emptyFired = false;
std::optional<platform::Clock::TimePoint> FuelService::_emptySinceUtc;

// ---- derived values ------------------------------------------------------------

float FuelService::Fuel01() {
  EnsureInit();
  return _fuel01;
}

float FuelService::SecondsLeft() {
  EnsureInit();
  return _fuel01 * TOTAL_SECONDS;
}

bool FuelService::IsEmpty() { return Fuel01() <= kEmptyLevel; }

// ---- operations ----------------------------------------------------------------

void FuelService::EnsureInit() {
  if (_initialized) return;
  // Set before the event: a handler that reads the level comes back here and must find the tank
  // initialised, or it would recurse.
  _initialized = true;
  _fuel01 = 1;
  _warnShown = false;
  _emptyFired = false;
  OnFuelChanged01.Raise(1);
}

void FuelService::Tick(float dt) {
  EnsureInit();
  if (!_draining || IsEmpty()) return;
  SetFuel01(_fuel01 - dt / TOTAL_SECONDS);
  const float s = SecondsLeft();
  // A step that jumps from above 30 s straight to 0 skips the warning and raises only OnEmpty.
  if (s > 0 && s <= WARN_SECONDS && !_warnShown) {
    _warnShown = true;
    OnWarn.Raise(std::max(s, 0.0f));
  }
  if (!_emptyFired && IsEmpty()) {
    _emptyFired = true;
    OnEmpty.Raise();
  }
}

bool FuelService::ApproximatelyEqual(float a, float b) {
  // The tolerance scales with the larger value, about 1e-6 near a full tank; its tiny floor makes
  // two zeros compare equal under the strict test.
  const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                   8 * std::numeric_limits<float>::denorm_min());
  return std::fabs(b - a) < tolerance;
}

void FuelService::SetFuel01(float value) {
  EnsureInit();
  // A level that is not a number would leave the tank outside 0..1 for good.
  if (std::isnan(value)) return;
  const float old = _fuel01;
  const float level = value < 0 ? 0 : std::min(value, 1.0f);
  // A change too small to count is dropped without an event, so setting a full tank to 1 is
  // silent.
  if (ApproximatelyEqual(old, level)) return;
  _fuel01 = level;
  // The clock is stamped before the event, so a handler can already ask how long the refill will
  // take.
  if (old > 0 && level <= kEmptyLevel) _emptySinceUtc = platform::Clock::UtcNow();
  else if (old <= kEmptyLevel && level > 0) _emptySinceUtc.reset();
  OnFuelChanged01.Raise(_fuel01);
}

void FuelService::AddFuel01(float add01) {
  EnsureInit();
  SetFuel01(_fuel01 + add01);
  if (_fuel01 > 0) {
    _emptyFired = false;
    // Adding 5 s at 20 s leaves the warning spent; adding 15 s gives 35 s and re-arms it.
    if (SecondsLeft() > WARN_SECONDS) _warnShown = false;
  }
}

void FuelService::RefuelFull() {
  EnsureInit();
  SetFuel01(1);
  // Re-arming does not depend on the level having changed: SetFuel01 may have returned early.
  _warnShown = false;
  _emptyFired = false;
  _emptySinceUtc.reset();
}

void FuelService::ConsumeSeconds(float seconds) {
  // A negative amount would add fuel. A NaN passes this test but is dropped by SetFuel01.
  if (seconds <= 0) return;
  EnsureInit();
  SetFuel01(_fuel01 - seconds / TOTAL_SECONDS);
}

float FuelService::AutoRefillSecondsLeft() {
  if (!IsEmpty() || !_emptySinceUtc) return -1;
  const double elapsed = std::chrono::duration<double>(platform::Clock::UtcNow() - *_emptySinceUtc).count();
  // 100 s after running dry this gives 200, and from 300 s on it stays at 0; the -1 above means
  // that no refill is pending.
  return static_cast<float>(std::max(0.0, AUTO_REFILL_SECONDS - elapsed));
}

void FuelService::AutoRefillPing() {
  if (!IsEmpty() || !_emptySinceUtc) return;
  const float left = AutoRefillSecondsLeft();
  OnAutoRefillTick.Raise(left);
  if (left <= 0) {
    // Handlers see the tick with 0 first, then the level change, then OnAutoRefilled.
    RefuelFull();
    _emptySinceUtc.reset();
    OnAutoRefilled.Raise();
  }
}

// ---- seen from outside ---------------------------------------------------------

namespace {

// "2024-05-01T12:00:00Z", to the second; "" for none.
std::string UtcText(const std::optional<platform::Clock::TimePoint>& at) {
  if (!at) return "";
  const std::time_t seconds = std::chrono::system_clock::to_time_t(*at);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

// Names with an underscore read the raw fields, while Fuel01 and the values derived from it
// initialise the tank first: in a fresh process _fuel01 gives 0 and Fuel01 gives 1.
std::optional<platform::Value> FuelService::ReadableValue(std::string_view name) {
  if (name == "TOTAL_SECONDS") return platform::Value(TOTAL_SECONDS);
  if (name == "WARN_SECONDS") return platform::Value(WARN_SECONDS);
  if (name == "AUTO_REFILL_SECONDS") return platform::Value(AUTO_REFILL_SECONDS);
  if (name == "_initialized") return platform::Value(_initialized);
  if (name == "_fuel01") return platform::Value(_fuel01);
  if (name == "_draining") return platform::Value(_draining);
  if (name == "_warnShown") return platform::Value(_warnShown);
  if (name == "_emptyFired") return platform::Value(_emptyFired);
  if (name == "_emptySinceUtc") return platform::Value(UtcText(_emptySinceUtc));
  if (name == "Fuel01") return platform::Value(Fuel01());
  if (name == "SecondsLeft") return platform::Value(SecondsLeft());
  if (name == "IsEmpty") return platform::Value(IsEmpty());
  if (name == "IsDraining") return platform::Value(IsDraining());
  if (name == "AutoRefillSecondsLeft") return platform::Value(AutoRefillSecondsLeft());
  return std::nullopt;
}

void FuelService::ResetToProcessStart() {
  _initialized = false;
  _fuel01 = 0;
  _draining = true;
  _warnShown = false;
  _emptyFired = false;
  _emptySinceUtc.reset();
}

}  // namespace game
