#pragma once
// An on-screen steering wheel: a widget (an object with a rectangle on the
// interface) that the player turns with one finger.
// - A press on the widget grabs the wheel; further fingers are ignored until
//   that one comes up.
// - While grabbed, each drag turns the wheel by the change of the finger's
//   angle around the widget's centre, clockwise on screen being positive; a
//   finger within kDeadZoneRadius of the centre does not turn it. The wheel
//   turns at most kMaxAngle degrees either way.
// - `input` is the wheel angle over kMaxAngle: -1 full left .. 1 full right.
// - Let go, the wheel turns back to 0 at kReturnSpeed degrees per second of
//   scaled frame time (standing still while the game is frozen).
// - The widget's local rotation shows the wheel angle (about its z axis,
//   clockwise on screen).
// - Disabling the control (or switching its object off) lets go and centres
//   the wheel at once.
// - A wheel drawn and turned by someone else hands its input in with the
//   message "SetWheelInput" (float). From the first one on, the control stops
//   tracking fingers, turning its widget and returning to centre: `input` is
//   the last value received (0 again while the control is switched off, so a
//   hidden wheel does not keep steering).

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/type.h"
#include "platform/ui/ui.h"

namespace platform {

class VehicleWheelControl : public Component, public PointerHandler {
  KB_COMPONENT(VehicleWheelControl)

 public:
  static constexpr float kMaxAngle = 180;       // degrees either way
  static constexpr float kReturnSpeed = 540;    // degrees per second once let go
  static constexpr float kDeadZoneRadius = 5;   // interface units

  float input = 0;
  float angle() const { return angle_; }
  bool pressed() const { return grabbedBy_ != kNobody; }
  bool fedFromOutside() const { return fedFromOutside_; }

  // Named message.
  void SetWheelInput(float wheelInput);

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnFrame() override;
  void OnDisabled() override;

 private:
  static constexpr int kNobody = -1;

  void TurnTowards(Vec2 finger);
  void SetAngle(float degrees);

  float angle_ = 0;
  int grabbedBy_ = kNobody;
  Vec2 lastFinger_;
  bool fedFromOutside_ = false;
};

}  // namespace platform
