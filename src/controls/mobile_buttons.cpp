/*
 * Gathers one set of drive inputs per frame from three sources and hands it to a car on request.
 * OnFrame first overwrites the input fields from the on-screen controls and the tilt, then AddKeys
 * and AddPad raise them where the keyboard or gamepad asks for more, so that order must stay.
 * ApplyTo only reads the finished fields and blends the steering ones into a single value.
 * Separately, RefreshControllersUI arranges the buttons, using the hidden home markers made in
 * OnCreated to put the brake and handbrake back.
 */
#include "controls/mobile_buttons.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"
#include "controls/cockpit_support.h"
#include "platform/ui/gamepad.h"
#include "platform/ui/input.h"
#include "platform/ui/navigation.h"
#include "platform/ui/key_axes.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/engine/engine.h"

namespace game {

namespace {

using platform::VehicleControlScheme;

platform::Ref<platform::Transform> TransformOf(platform::Component* c) {
  if (!c) return nullptr;
  return platform::Ref<platform::Transform>(&c->transform(), c->gameObject().handle());
}

void SetShown(platform::Component* c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}

}  // namespace

void MobileButtons::Describe(platform::TypeBuilder<MobileButtons>& t) {
  t.Setting("gasButton", &MobileButtons::gasButton);
  t.Setting("brakeButton", &MobileButtons::brakeButton);
  t.Setting("leftButton", &MobileButtons::leftButton);
  t.Setting("rightButton", &MobileButtons::rightButton);
  t.Setting("steeringWheel", &MobileButtons::steeringWheel);
  t.Setting("handbrakeButton", &MobileButtons::handbrakeButton);
  t.Setting("NOSButton", &MobileButtons::NOSButton);
  t.Setting("DragMode", &MobileButtons::DragMode);
  t.Readable("gasInput", &MobileButtons::gasInput);
  t.Readable("brakeInput", &MobileButtons::brakeInput);
  t.Readable("leftInput", &MobileButtons::leftInput);
  t.Readable("rightInput", &MobileButtons::rightInput);
  t.Readable("steeringWheelInput", &MobileButtons::steeringWheelInput);
  t.Readable("handbrakeInput", &MobileButtons::handbrakeInput);
  t.Readable("NOSInput", &MobileButtons::NOSInput);
  t.Readable("gyroInput", &MobileButtons::gyroInput);
  t.Readable("originBrakeButton", &MobileButtons::originBrakeButton);
  t.Readable("originHandbrakeButton", &MobileButtons::originHandbrakeButton);
  t.Readable("cam", &MobileButtons::cam);
  t.Message("RefreshControllersUI", &MobileButtons::RefreshControllersUI);
  t.Message("ChangeCamera", &MobileButtons::ChangeCamera);
}

void MobileButtons::OnCreated() {
  cam = world().FindObjectOfType<platform::VehicleCamera>();
  // The markers must be copied before RefreshControllersUI first moves a button; a copy made later
  // would record the moved place as home.
  originBrakeButton = MakeHomeMarker(brakeButton);
  originHandbrakeButton = MakeHomeMarker(handbrakeButton);
}

void MobileButtons::OnEnabled() {
  // The ramps do not advance while the panel is off, so without this reset a key held at that
  // moment would still steer on return.
  leftKeyInput_ = 0;
  rightKeyInput_ = 0;
  RefreshControllersUI();
}

void MobileButtons::OnFrame() {
  gasInput = GetInput(gasButton);
  brakeInput = GetInput(brakeButton);
  leftInput = GetInput(leftButton);
  rightInput = GetInput(rightButton);
  if (steeringWheel) steeringWheelInput = steeringWheel->input;
  platform::VehicleSettings& settings = Settings();
  // The scheme is read afresh every frame here, but the button layout follows a change only when
  // RefreshControllersUI runs.
  gyroInput = settings.controlScheme == VehicleControlScheme::Accelerometer
                  ? engine().input().acceleration().x * settings.accelerometerSensitivity
                  : 0;
  handbrakeInput = GetInput(handbrakeButton);
  // Boost rests at 1, not 0: an untouched button gives 0 * 2.5 = 0, raised to 1; an input of 0.5
  // gives 1.25 and a full press 2.5.
  NOSInput = std::clamp(GetInput(NOSButton) * kNosFactor, 1.0f, kNosFactor);
  AddKeys();
  AddPad();
}

void MobileButtons::AddKeys() {
  const platform::Input& input = engine().input();
  const float vertical = platform::ReadKeyAxis(input, "Vertical");
  const float horizontal = platform::ReadKeyAxis(input, "Horizontal");
  // One signed axis feeds two inputs: at -1 the gas keeps its value, while the brake is raised to
  // 1.
  gasInput = std::max(gasInput, vertical);
  brakeInput = std::max(brakeInput, -vertical);
  // The ramp needs a field of its own because leftInput is overwritten from the button every frame
  // and could not carry a key's progress over.
  leftKeyInput_ = RampKey(leftKeyInput_, horizontal < 0, leftButton);
  rightKeyInput_ = RampKey(rightKeyInput_, horizontal > 0, rightButton);
  leftInput = std::max(leftInput, leftKeyInput_);
  rightInput = std::max(rightInput, rightKeyInput_);
  if (input.GetKey(kHandbrakeKey)) handbrakeInput = 1;
  if (input.GetKey(kBoostKey)) NOSInput = kNosFactor;
  if (input.GetKeyDown(kCameraKey)) ChangeCamera();
}

void MobileButtons::AddPad() {
  namespace pad = platform::pad;
  platform::Navigation& navigation = engine().navigation();
  // The pad is claimed before the check below, so that check sees the navigation's state after the
  // claim. In a frozen game no claim is made, and an active navigation keeps the pad to itself.
  if (!GameFrozen(world())) navigation.TakePad();
  if (navigation.active()) return;
  const platform::Input& input = engine().input();
  gasInput = std::max(gasInput, pad::ReadPadAxis(input, pad::kRightTrigger));
  brakeInput = std::max(brakeInput, pad::ReadPadAxis(input, pad::kLeftTrigger));
  const float stick = pad::ReadPadAxis(input, pad::kLeftX);
  leftInput = std::max(leftInput, -stick);
  rightInput = std::max(rightInput, stick);
  if (input.GetKey(pad::kA)) handbrakeInput = 1;
  if (input.GetKey(pad::kX)) NOSInput = kNosFactor;
  if (input.GetKeyDown(pad::kY)) ChangeCamera();
}

float MobileButtons::RampKey(float input, bool held,
                             const platform::Ref<platform::VehicleButtonControl>& arrow) const {
  // With no arrow and a frame of 0.02 s, a held key climbs by 5 * 0.02 = 0.1 a frame, reaching 1
  // after ten frames, and falls by 0.2 a frame once released. MoveTowards stops at its target, so
  // neither end is overshot.
  const float dt = world().time().deltaTime();
  if (held) return platform::mathf::MoveTowards(input, 1, (arrow ? arrow->rampUp : kSteerRampUp) * dt);
  return platform::mathf::MoveTowards(input, 0, (arrow ? arrow->rampDown : kSteerRampDown) * dt);
}

float MobileButtons::ArrowSteerShare(float speedKmh) {
  // Standing gives 1, 50 km/h gives 0.5, and from 65 km/h upwards the floor of 0.35 holds. Only
  // the size of the speed counts, so reversing is treated like driving forwards.
  return std::max(kLeastArrowShare, 1 - std::fabs(speedKmh) / kArrowShareSpeedKmh);
}

float MobileButtons::GetInput(const platform::Ref<platform::VehicleButtonControl>& button) {
  return button ? button->input : 0;
}

void MobileButtons::ApplyTo(platform::VehicleController& car) const {
  car.gasInput = gasInput;
  car.brakeInput = brakeInput;
  // Not clamped: the drive controller limits what it uses.
  const float arrows = (rightInput - leftInput) * ArrowSteerShare(car.speedKmh());
  // Left and right held equally cancel out. A full right arrow at 50 km/h with the wheel at 0.25
  // and no tilt gives 0.5 + 0.25 = 0.75.
  car.steerInput = arrows + steeringWheelInput + gyroInput;
  car.handbrakeInput = handbrakeInput;
  car.boostInput = NOSInput;
}

void MobileButtons::RefreshControllersUI() {
  if (DragMode) {
    PlaceButtons(originBrakeButton, originHandbrakeButton);
    ShowSteering(false, false);
    return;
  }
  switch (Settings().controlScheme) {
    case VehicleControlScheme::Arrows:
      PlaceButtons(originBrakeButton, originHandbrakeButton);
      ShowSteering(false, true);
      break;
    case VehicleControlScheme::SteeringWheel:
      PlaceButtons(originBrakeButton, originHandbrakeButton);
      ShowSteering(true, false);
      break;
    case VehicleControlScheme::Accelerometer:
      // With the arrows hidden, the brake takes the left arrow's place and the handbrake the right
      // one's. This class does not move the arrows, so their transforms still mark those places.
      PlaceButtons(TransformOf(leftButton.get()), TransformOf(rightButton.get()));
      ShowSteering(false, false);
      break;
    default:
      break;
  }
}

void MobileButtons::ChangeCamera() {
  if (cam) cam->ChangeCamera();
}

platform::VehicleSettings& MobileButtons::Settings() {
  if (!settings_) settings_ = &platform::VehicleSettings::Current();
  return *settings_;
}

// A hidden copy of the button beside it, so that its home place is known
// after the layout has moved the button away.
platform::Ref<platform::Transform> MobileButtons::MakeHomeMarker(
    const platform::Ref<platform::VehicleButtonControl>& button) {
  if (!button) return nullptr;
  platform::Transform& original = button->transform();
  platform::GameObject* copy = world().Instantiate(original.gameObject(), original.parent());
  copy->SetActive(false);
  return platform::Ref<platform::Transform>(&copy->transform(), copy->handle());
}

void MobileButtons::PlaceButtons(const platform::Ref<platform::Transform>& brakePlace,
                                 const platform::Ref<platform::Transform>& handbrakePlace) {
  if (brakeButton && brakePlace) brakeButton->transform().SetPosition(brakePlace->position());
  if (handbrakeButton && handbrakePlace) handbrakeButton->transform().SetPosition(handbrakePlace->position());
}

void MobileButtons::ShowSteering(bool wheel, bool arrows) {
  SetShown(steeringWheel.get(), wheel);
  SetShown(leftButton.get(), arrows);
  SetShown(rightButton.get(), arrows);
}

}  // namespace game
