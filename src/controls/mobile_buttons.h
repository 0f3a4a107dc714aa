#pragma once
// The on-screen drive controls: reads the pedals, handbrake, boost, the two
// steering arrows, the wheel and the device's tilt into plain input values
// every frame, and arranges the panel for the control scheme in force
// (RefreshControllersUI): which steering controls show, and where the brake
// and handbrake sit. The scheme values here are the vehicle package's:
// arrows 0, steering wheel 1, accelerometer 2.
// ApplyTo turns them into a car's drive inputs, alike in every scene.
//
// The keyboard adds into the same inputs, whichever scheme is shown (key
// names as the engine's input spells them):
// - the "Vertical" key axis (Up/W, Down/S): gas while pushed up, brake while
//   pushed down; the "Horizontal" axis (Left/A, Right/D): the left and right
//   arrows, on the ramp of their on-screen arrow: a held key moves its input
//   towards 1 by the arrow's rampUp per second and a released one back by
//   its rampDown (kSteerRampUp and kSteerRampDown without an arrow), on
//   scaled time. Each input is the larger of its control's and its key's,
//   so a key and its on-screen control held together count once;
// - Space holds the handbrake fully, Left Shift the boost fully;
// - C, on the frame it goes down, switches the camera as the panel's camera
//   button does.
// A gamepad adds in the same way: the right trigger gas, the left trigger
// brake (and reverse), the left stick the arrows (graded, past its dead
// zone), A the handbrake, X the boost, Y the camera. While the game runs
// (not frozen) the panel takes the pad from the interface's navigation
// every frame, so a paused game's menus answer the pad instead.
// A panel that is switched off reads no keys, as it reads no controls, so
// only the shown panel of a scene answers them.
//
// The arrows (buttons, keys, the pad's stick) reach the car scaled by the
// car's ground speed, ArrowSteerShare: a full arrow turns the wheels fully while standing
// and less the faster the car goes, so that a tap lines the car up instead
// of throwing it round. The wheel and the tilt reach it as they are.

#include <string_view>

#include "platform/engine/behaviour.h"
#include "platform/vehicle/vehicle_button_control.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_settings.h"
#include "platform/vehicle/vehicle_wheel_control.h"

namespace platform {
class VehicleController;
}

namespace game {

class MobileButtons : public platform::Behaviour {
  KB_COMPONENT(MobileButtons)
 public:
  static constexpr float kNosFactor = 2.5f;
  static constexpr std::string_view kHandbrakeKey = "Space";
  static constexpr std::string_view kBoostKey = "Left Shift";
  static constexpr std::string_view kCameraKey = "C";
  // The steering keys' ramp when the panel has no arrow to take it from.
  static constexpr float kSteerRampUp = 5;
  static constexpr float kSteerRampDown = 10;
  // The arrows' share of full steering: max(kLeastArrowShare, 1 - speed /
  // kArrowShareSpeedKmh), the speed the car's ground speed in km/h.
  static constexpr float kLeastArrowShare = 0.35f;
  static constexpr float kArrowShareSpeedKmh = 100;
  static float ArrowSteerShare(float speedKmh);

  // Settings
  platform::Ref<platform::VehicleButtonControl> gasButton;
  platform::Ref<platform::VehicleButtonControl> brakeButton;
  platform::Ref<platform::VehicleButtonControl> leftButton;
  platform::Ref<platform::VehicleButtonControl> rightButton;
  platform::Ref<platform::VehicleWheelControl> steeringWheel;
  platform::Ref<platform::VehicleButtonControl> handbrakeButton;
  platform::Ref<platform::VehicleButtonControl> NOSButton;

  // Properties, written every frame
  float gasInput = 0;
  float brakeInput = 0;
  float leftInput = 0;
  float rightInput = 0;
  float steeringWheelInput = 0;
  float handbrakeInput = 0;
  float NOSInput = 0;
  float gyroInput = 0;
  bool DragMode = false;

  // State
  platform::Ref<platform::Transform> originBrakeButton;
  platform::Ref<platform::Transform> originHandbrakeButton;
  platform::Ref<platform::VehicleCamera> cam;

  static float GetInput(const platform::Ref<platform::VehicleButtonControl>& button);
  // Copies the current inputs into the car's drive inputs.
  void ApplyTo(platform::VehicleController& car) const;
  void RefreshControllersUI();
  void ChangeCamera();

  void OnCreated() override;
  void OnEnabled() override;
  void OnFrame() override;

 private:
  platform::VehicleSettings& Settings();
  void AddKeys();
  // The steering key's input after this frame, on the ramp of `arrow`.
  float RampKey(float input, bool held, const platform::Ref<platform::VehicleButtonControl>& arrow) const;
  void AddPad();
  platform::Ref<platform::Transform> MakeHomeMarker(const platform::Ref<platform::VehicleButtonControl>& button);
  void PlaceButtons(const platform::Ref<platform::Transform>& brakePlace,
                    const platform::Ref<platform::Transform>& handbrakePlace);
  void ShowSteering(bool wheel, bool arrows);

  platform::VehicleSettings* settings_ = nullptr;  // looked up on first use
  float leftKeyInput_ = 0;
  float rightKeyInput_ = 0;
};

}  // namespace game
