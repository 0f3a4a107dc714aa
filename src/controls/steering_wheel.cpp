/*
 * Turns finger movement round a picture into a steering value. The pointer handlers only record
 * the hold and the finger's position; OnFrame does the turning, once per frame, through
 * FollowFinger while held and ReturnTowardsCentre otherwise. Both change wheelAngle, from which
 * ShowAngle and GetInput then derive the picture's rotation and the value sent out. OnFirstFrame
 * has to find the picture's centre first, as finger angles are measured from it.
 */
#include "controls/steering_wheel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/fields.h"
#include "platform/engine/engine.h"

namespace game {

namespace {

using platform::Vec2;

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kShortestLength = 1e-15f;
const platform::MessageName kSetWheelInput("SetWheelInput");

// Its size is below the larger of a millionth of itself and eight times the
// smallest positive float: in practice, exactly 0 or a tiny subnormal.
bool IsApproximatelyZero(float v) {
  const float size = std::fabs(v);
  return size < std::max(1e-6f * size, 8 * std::numeric_limits<float>::denorm_min());
}

float Distance(Vec2 a, Vec2 b) { return (b - a).Length(); }

}  // namespace

void SteeringWheel::Describe(platform::TypeBuilder<SteeringWheel>& t) {
  t.Setting("steeringWheel", &SteeringWheel::steeringWheel);
  t.Setting("maxAngle", &SteeringWheel::maxAngle);
  t.Setting("wheelFreeSpeed", &SteeringWheel::wheelFreeSpeed);
  t.Setting("centerDeadZoneRadius", &SteeringWheel::centerDeadZoneRadius);
  t.Setting("defaultAlpha", &SteeringWheel::defaultAlpha);
  t.Setting("activeAlpha", &SteeringWheel::activeAlpha);
  t.Setting("Interactable", &SteeringWheel::Interactable);
  t.Readable("wheelRect", &SteeringWheel::wheelRect);
  t.Readable("canvasGroup", &SteeringWheel::canvasGroup);
  t.Readable("wheelAngle", &SteeringWheel::wheelAngle);
  t.Readable("wheelTempAngle", &SteeringWheel::wheelTempAngle);
  t.Readable("wheelNewAngle", &SteeringWheel::wheelNewAngle);
  t.Readable("isHold", &SteeringWheel::isHold);
  t.Readable("wheelCenter", &SteeringWheel::wheelCenter);
  t.Readable("touchPos", &SteeringWheel::touchPos);
  t.Readable("eventTrigger", &SteeringWheel::eventTrigger);
  t.Readable("useless", &SteeringWheel::useless);
  t.Message("GetInput", &SteeringWheel::GetInput);
  t.Message("GetAngle", &SteeringWheel::GetAngle);
  t.Message("isPressed", &SteeringWheel::isPressed);
  t.Message("SetControlType", &SteeringWheel::SetControlType);
  t.Message("SetupListeners", &SteeringWheel::SetupListeners);
}

float SteeringWheel::GetInput() const {
  // nearbyint rounds in the current mode, ties to even by default.
  return std::nearbyint(wheelAngle / maxAngle * 100) / 100;
}

// Rounds down for negative angles too: -12.3 gives -13, where a bare cast would give -12.
int SteeringWheel::GetAngle() const { return static_cast<int>(std::floor(wheelAngle)); }

void SteeringWheel::SetControlType(int type) {
  useless = type != kWheelScheme;
  if (type >= 0 && type != kWheelScheme) SetEnabled(false);
}

void SteeringWheel::SetupListeners() {
  eventTrigger = steeringWheel ? steeringWheel->GetComponent<platform::PointerRelay>() : nullptr;
  if (!eventTrigger) return;
  // The handlers hold a reference, not a bare this, so they can test whether the wheel still
  // exists when an event arrives.
  const platform::Ref<SteeringWheel> self(this);
  eventTrigger->AddDownHandler([self](platform::PointerEventData& data) {
    data.Use();
    if (!self) return;
    self->isHold = true;
    self->touchPos = data.position;
    // Taking the press point as the starting angle makes the first delta count only movement since
    // the press, so the wheel does not jump to the finger.
    self->wheelTempAngle = self->FingerAngle(data.position);
  });
  eventTrigger->AddDragHandler([self](platform::PointerEventData& data) {
    data.Use();
    if (self) self->touchPos = data.position;
  });
  eventTrigger->AddEndDragHandler([self](platform::PointerEventData&) {
    if (self) self->isHold = false;
  });
}

void SteeringWheel::OnFirstFrame() {
  if (platform::Image* picture = steeringWheel.get()) {
    platform::GameObject& object = picture->gameObject();
    wheelRect = platform::Ref<platform::Transform>(&object.transform(), object.handle());
    canvasGroup = object.GetComponent<platform::GroupOpacity>();
    if (const auto rect = engine().ui().ScreenRectOf(object)) wheelCenter = rect->centre;
  }
  SetOpacity(defaultAlpha);
  SetupListeners();
}

void SteeringWheel::OnFrame() {
  if (useless) return;
  if (!isHold) {
    SetOpacity(defaultAlpha);
    if (!ReturnTowardsCentre()) return;
  } else if (Interactable) {
    SetOpacity(activeAlpha);
    FollowFinger();
  }
  ShowAngle();
  world().SendMessage(gameObject(), kSetWheelInput, GetInput(), platform::MessageMode::NoReceiverRequired);
}

bool SteeringWheel::ReturnTowardsCentre() {
  // This test must come first: at rest the snap below would otherwise match every frame and return
  // false, and OnFrame would stop sending the input.
  if (IsApproximatelyZero(wheelAngle)) return true;
  // With a step of 10, an angle of 25 goes to 15, then 5, then snaps to 0. Stepping on from 5
  // would swing past the centre to -5.
  if (std::fabs(wheelFreeSpeed) > std::fabs(wheelAngle)) {
    wheelAngle = 0;
    return false;
  }
  wheelAngle += wheelAngle > 0 ? -wheelFreeSpeed : wheelFreeSpeed;
  return true;
}

void SteeringWheel::FollowFinger() {
  wheelNewAngle = FingerAngle(touchPos);
  if (Distance(wheelCenter, touchPos) > centerDeadZoneRadius) {
    const float delta = wheelNewAngle - wheelTempAngle;
    // The finger's angle grows away from the top on both halves, so on the
    // left half a growing angle is an anticlockwise turn.
    wheelAngle += touchPos.x > wheelCenter.x ? delta : -delta;
  }
  wheelAngle = platform::mathf::Clamp(wheelAngle, -maxAngle, maxAngle);
  // Stored inside the dead zone as well, so a finger leaving it turns the wheel only by its latest
  // movement, not by all it did near the centre.
  wheelTempAngle = wheelNewAngle;
}

float SteeringWheel::FingerAngle(Vec2 position) const {
  // Measured from the screen's up direction, (0, 1), whose length is 1.
  const Vec2 to = position - wheelCenter;
  // The dot product with (0, 1) is just to.y, so the cosine is to.y / length: an offset of (3, 4)
  // gives 4 / 5 = 0.8, about 36.9 degrees. (-3, 4) gives the same, which is why FollowFinger looks
  // at the side.
  const float length = std::sqrt(to.x * to.x + to.y * to.y);
  if (length < kShortestLength) return 0;
  // Rounding could push the quotient slightly past 1, where acos returns NaN, and that would
  // spread into wheelAngle.
  const float cosine = platform::mathf::Clamp(to.y / length, -1, 1);
  return std::acos(cosine) * kDegreesPerRadian;
}

void SteeringWheel::SetOpacity(float alpha) {
  if (canvasGroup) canvasGroup->alpha = alpha;
}

void SteeringWheel::ShowAngle() {
  if (wheelRect) wheelRect->SetRotation(platform::Quat::Euler(0, 0, -wheelAngle));
}

}  // namespace game
