#pragma once
// The game's one fuel tank: a process-wide model with no scene object. The
// level is a fraction of a full tank, 0 (empty) to 1 (full); any level at or
// below kEmptyLevel counts as empty, and 1 is TOTAL_SECONDS of draining.
// - The level lives in memory only: it survives scene changes because the
//   service outlives every scene, and every run starts with a full tank.
// - The low-fuel warning and the empty event are raised at most once each
//   per cycle, by Tick only; RefuelFull and AddFuel01 re-arm them.
// - The refill clock counts wall-clock time (platform::Clock, injectable)
//   from the moment the tank ran dry, but the tank refills only inside
//   AutoRefillPing: no ping, no refill.
// Events are raised synchronously, in subscription order, on the thread that
// made the change; subscribing and unsubscribing are atomic and may happen on
// any thread. Every operation runs on the main thread; the state has no lock.

#include <optional>
#include <string_view>

#include "platform/services/clock.h"
#include "platform/core/event.h"
#include "platform/core/value.h"

namespace game {

class FuelService {
 public:
  FuelService() = delete;

  // Constants
  static constexpr float TOTAL_SECONDS = 180;
  static constexpr float WARN_SECONDS = 30;
  static constexpr int AUTO_REFILL_SECONDS = 300;
  static constexpr float kEmptyLevel = 1e-6f;

  // Events
  static platform::Event<float> OnFuelChanged01;   // the new level
  static platform::Event<float> OnWarn;            // seconds left, never below 0
  static platform::Event<> OnEmpty;
  static platform::Event<float> OnAutoRefillTick;  // seconds until the refill, 0 or more
  static platform::Event<> OnAutoRefilled;

  // Derived values
  static float Fuel01();
  static float SecondsLeft();
  static bool IsEmpty();
  static bool IsDraining() { return _draining; }

  // Operations
  static void EnsureInit();
  static void Tick(float dt);
  static void SetFuel01(float value);
  static void AddFuel01(float add01);
  static void RefuelFull();
  static void ConsumeSeconds(float seconds);
  static void SetDraining(bool value) { _draining = value; }
  static float AutoRefillSecondsLeft();
  static void AutoRefillPing();

  // The state and derived values by name, for `expect field @FuelService.NAME`;
  // none for a name the service does not declare.
  static std::optional<platform::Value> ReadableValue(std::string_view name);
  // Back to the state of a fresh process (tests); subscriptions stay.
  static void ResetToProcessStart();

 private:
  static bool ApproximatelyEqual(float a, float b);

  // State
  static bool _initialized;
  static float _fuel01;
  static bool _draining;
  static bool _warnShown;
  static bool _emptyFired;
  static std::optional<platform::Clock::TimePoint> _emptySinceUtc;
};

}  // namespace game
