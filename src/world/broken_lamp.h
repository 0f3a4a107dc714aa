#pragma once
// A street lamp with a loose contact: its children are the light parts, and
// all of them go off and on together. From its first frame it flickers three
// times, stays lit for 1 to 5 s, and starts over, for as long as its object
// stays active.
// - The waits count scaled time, so a frozen game holds the lamp as it is.
// - Every wait is drawn afresh from the engine's random generator: a seeded
//   run flickers the same way every time.
// - The flicker starts on the first frame only. A routine stops when its
//   object is switched off, so a lamp switched off and on again comes back
//   lit (its lights are switched on as it returns) and flickers no more.
//   Disabling only the component leaves the flicker running: it belongs to
//   the object.

#include "platform/engine/behaviour.h"

namespace game {

class BrokenLamp : public platform::Behaviour {
  KB_COMPONENT_PLAIN(BrokenLamp)
 public:
  static constexpr float kFlickerMax = 0.2f;
  static constexpr float kSteadyMin = 1;
  static constexpr float kSteadyMax = 5;

  platform::Routine Blinking();

  void OnEnabled() override;
  void OnFirstFrame() override;

 private:
  float RandomSeconds(float min, float max);
  void SwitchLights(bool on);

  bool blinkingStarted_ = false;
};

}  // namespace game
