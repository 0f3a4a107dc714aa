#pragma once
// An on-screen pedal or button for driving: a widget (an object with a
// rectangle on the interface) whose `input` rises towards 1 while it is held
// and falls back to 0 once released.
// - Held from a pointer down on its widget until that pointer comes up; with
//   several fingers on it, until the last one comes up.
// - `input` moves by `rampUp` per second while held and by `rampDown` per
//   second while released, on scaled frame time, once a frame: with the game
//   frozen (time scale 1e-9) it stands still.
// - Disabling the control (or switching its object off) releases it and
//   drops `input` to 0, since a pointer lifted meanwhile never reaches it.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/type.h"
#include "platform/ui/ui.h"

namespace platform {

class VehicleButtonControl : public Component, public PointerHandler {
  KB_COMPONENT(VehicleButtonControl)

 public:
  float rampUp = 4;    // input per second while held
  float rampDown = 4;  // input per second once released

  float input = 0;
  bool pressed() const { return !pointersDown_.empty(); }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnFrame() override;
  void OnDisabled() override;

 private:
  std::vector<int> pointersDown_;
};

}  // namespace platform
