#pragma once
// An on-screen steering wheel: a round picture turned with one finger.
// - Held from a pointer down on the picture until an end of drag (a press let
//   go without a drag leaves it held until a later drag ends). While held,
//   the wheel turns by the change of the finger's angle round the picture's
//   centre, clockwise on screen being positive on both halves of the wheel;
//   a finger within centerDeadZoneRadius of the centre does not turn it. It
//   stops at ±maxAngle, while the finger's angle is still followed, so
//   turning back starts at once.
// - Let go, it turns back towards 0 by wheelFreeSpeed degrees every frame
//   (not scaled by the frame time). Once closer than one step it snaps to 0,
//   and that frame ends there: the picture and the input catch up next frame.
// - Every frame it runs to the end, it turns the picture to the wheel angle
//   (world rotation -angle about z) and sends "SetWheelInput" with GetInput()
//   to the components of its own object, no receiver required.
// - Opacity: defaultAlpha while not held, activeAlpha while held. With
//   Interactable false a held wheel neither turns nor changes opacity.
// - The finger's angle is the unsigned angle, 0..180 degrees, between the
//   screen's up direction and the line from the centre to the finger.
// - `wheelCenter` is the picture's centre on the screen, taken once at the
//   first frame (pointer positions are screen positions).
// - SetControlType: only scheme 2 (the wheel) keeps it working; any other
//   scheme makes it useless, and a scheme of 0 or more also disables it.
//   Scheme 2 does not enable it again.

#include "platform/engine/behaviour.h"
#include "platform/core/math.h"
#include "platform/ui/ui.h"

namespace game {

class SteeringWheel : public platform::Behaviour {
  KB_COMPONENT(SteeringWheel)
 public:
  static constexpr int kWheelScheme = 2;

  // Settings
  platform::Ref<platform::Image> steeringWheel;  // its object carries a GroupOpacity and a PointerRelay
  float maxAngle = 500;
  float wheelFreeSpeed = 10;  // degrees per frame
  float centerDeadZoneRadius = 5;
  float defaultAlpha = 0.5f;
  float activeAlpha = 1;
  bool Interactable = true;

  // State
  platform::Ref<platform::Transform> wheelRect;
  platform::Ref<platform::GroupOpacity> canvasGroup;
  float wheelAngle = 0;
  float wheelTempAngle = 0;
  float wheelNewAngle = 0;
  bool isHold = false;
  platform::Vec2 wheelCenter;
  platform::Vec2 touchPos;
  platform::Ref<platform::PointerRelay> eventTrigger;
  bool useless = false;

  // wheelAngle / maxAngle to two decimals, ties to the even hundredth.
  float GetInput() const;
  // wheelAngle rounded down.
  int GetAngle() const;
  bool isPressed() const { return isHold; }
  void SetControlType(int type);
  void SetupListeners();

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  float FingerAngle(platform::Vec2 position) const;
  // False when the wheel snapped to 0, which ends the frame's step.
  bool ReturnTowardsCentre();
  void FollowFinger();
  void SetOpacity(float alpha);
  void ShowAngle();
};

}  // namespace game
