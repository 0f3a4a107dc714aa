/*
 * Turns an arrow smoothly towards a remembered position. SetTarget stores the goal and its
 * position, and each physics step rotates the arrow's forward direction a limited angle towards
 * that position. The step needs OnFirstFrame to have run, since it sets the reference to the
 * arrow's own object.
 */
#include "missions/navigator.h"

#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

platform::Vec3 RotateTowards(platform::Vec3 current, platform::Vec3 target, float maxRadians) {
  const float length = current.Length();
  // A zero vector has no direction, so the current one is kept; this also avoids dividing by zero
  // when the arrow sits exactly on its goal.
  if (length == 0 || target.SqrLength() == 0) return current;
  const platform::Vec3 from = current / length;
  const platform::Vec3 to = target.Normalized();
  // Rounding can push the dot product of unit vectors just past 1, where acos would return NaN.
  const float angle = std::acos(platform::mathf::Clamp(platform::Dot(from, to), -1, 1));
  // With a 0.02 s step the limit is 7 * 0.02 = 0.14 radians: a gap of 0.1 closes at once, while a
  // gap of 1 shrinks to 0.86.
  if (angle <= maxRadians) return to * length;
  platform::Vec3 axis = platform::Cross(from, to);
  // Facing straight away: turn about the vertical, as a driver would, when it can.
  if (axis.SqrLength() < 1e-12f)
    axis = platform::Cross(from, platform::Vec3::Up()).SqrLength() < 1e-12f ? platform::Vec3::Right() : platform::Vec3::Up();
  return (platform::Quat::AngleAxis(maxRadians * platform::mathf::kRad2Deg, axis) * from) * length;
}

void Navigator::Describe(platform::TypeBuilder<Navigator>& t) {
  t.Setting("target", &Navigator::target);
  t.Readable("myTransform", &Navigator::myTransform);
  t.Readable("targetCalc", &Navigator::targetCalc);
  t.Message("SetTarget", &Navigator::SetTarget);
}

void Navigator::OnFirstFrame() { myTransform = &gameObject(); }

void Navigator::SetTarget(platform::GameObject* _target) {
  target = _target;
  // A null goal keeps the old position, but the physics step then returns early because target is
  // empty.
  if (_target) targetCalc = _target->transform().position();
}

void Navigator::OnPhysicsStep() {
  if (!target || !myTransform) return;
  platform::Transform& arrow = myTransform->transform();
  const platform::Vec3 direction = targetCalc - arrow.position();
  const float step = kTurnRadiansPerSecond * world().time().deltaTime();
  const platform::Vec3 facing = RotateTowards(arrow.forward(), direction, step);
  arrow.SetRotation(platform::Quat::LookRotation(facing, platform::Vec3::Up()));
}

}  // namespace game
