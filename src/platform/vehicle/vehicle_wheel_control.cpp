/*
 * Turns one finger's drags into a steering value, or holds a value handed in from outside. A press
 * stores the pointer's id and position, each drag of that pointer adds the angle swept since the
 * last position, and after release OnFrame winds the wheel back. The angle changes only in
 * SetAngle, which keeps input and the widget's rotation in step with it.
 */
#include "platform/vehicle/vehicle_wheel_control.h"

#include <cmath>

#include "platform/core/world.h"

namespace platform {

namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Clockwise on screen (y up) is positive.
float ClockwiseDegrees(Vec2 from, Vec2 to) { return -std::atan2(Cross(from, to), Dot(from, to)) * mathf::kRad2Deg; }

}  // namespace

void VehicleWheelControl::Describe(TypeBuilder<VehicleWheelControl>& t) {
  t.Readable("input", &VehicleWheelControl::input);
  t.Readable("angle", [](const VehicleWheelControl& c) { return c.angle(); });
  t.Readable("pressed", [](const VehicleWheelControl& c) { return c.pressed(); });
  t.Readable("fedFromOutside", [](const VehicleWheelControl& c) { return c.fedFromOutside(); });
  t.Message<&VehicleWheelControl::SetWheelInput>("SetWheelInput");
}

void VehicleWheelControl::SetWheelInput(float wheelInput) {
  fedFromOutside_ = true;
  // Makes OnDrag ignore a finger already on the wheel, so it cannot overwrite the value.
  grabbedBy_ = kNobody;
  input = wheelInput;
}

void VehicleWheelControl::OnPointerDown(PointerEventData& data) {
  if (fedFromOutside_ || pressed()) return;
  grabbedBy_ = data.pointerId;
  lastFinger_ = data.position;
  data.Use();
}

void VehicleWheelControl::OnDrag(PointerEventData& data) {
  if (data.pointerId != grabbedBy_) return;
  TurnTowards(data.position);
  data.Use();
}

void VehicleWheelControl::OnPointerUp(PointerEventData& data) {
  if (data.pointerId == grabbedBy_) grabbedBy_ = kNobody;
}

void VehicleWheelControl::OnFrame() {
  if (!fedFromOutside_ && !pressed()) SetAngle(mathf::MoveTowards(angle_, 0, kReturnSpeed * world().time().deltaTime()));
}

void VehicleWheelControl::OnDisabled() {
  grabbedBy_ = kNobody;
  // SetAngle would also rotate the widget, which the outside source turns.
  if (fedFromOutside_) input = 0;
  else SetAngle(0);
}

void VehicleWheelControl::TurnTowards(Vec2 finger) {
  const auto rect = world().subsystem<Interface>().ScreenRectOf(gameObject());
  if (!rect) return;
  const Vec2 from = lastFinger_ - rect->centre;
  const Vec2 to = finger - rect->centre;
  // Stored even inside the dead zone, so a finger crossing the centre causes no jump on leaving
  // it.
  lastFinger_ = finger;
  if (from.Length() <= kDeadZoneRadius || to.Length() <= kDeadZoneRadius) return;
  // Moving from right of the centre to straight below it adds 90 degrees, which is an input of 0.5
  // from rest.
  SetAngle(mathf::Clamp(angle_ + ClockwiseDegrees(from, to), -kMaxAngle, kMaxAngle));
}

void VehicleWheelControl::SetAngle(float degrees) {
  angle_ = degrees;
  input = angle_ / kMaxAngle;
  transform().SetLocalRotation(Quat::Euler(0, 0, -angle_));
}

}  // namespace platform
