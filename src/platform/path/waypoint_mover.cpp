#include "platform/path/waypoint_mover.h"

#include "platform/core/world.h"
#include "platform/core/fields.h"
#include "platform/physics/physics.h"

namespace platform {

namespace {
// A waiting pause this close to its end has ended: the steps' float sizes
// do not quite add up to a round number of seconds.
constexpr double kResumeSlack = 1e-9;
// Directions closer than this (cosine) are one: within about 0.03 degrees.
constexpr float kSameDirection = 1 - 1e-7f;
}  // namespace

void WaypointMover::Describe(TypeBuilder<WaypointMover>& t) {
  t.Setting("path", &WaypointMover::path);
  t.Setting("speed", &WaypointMover::speed, Range::Between(0, 1000));
  t.Setting("loop", &WaypointMover::loop);
  t.Readable("paused", [](const WaypointMover& m) { return m.paused(); });
  t.Readable("targetIndex", [](const WaypointMover& m) { return m.targetIndex(); });
  t.Readable("finished", [](const WaypointMover& m) { return m.finished(); });
  t.Readable("resumeIn", [](const WaypointMover& m) { return m.resumeIn(); });
  t.Message("Pause", &WaypointMover::Pause);
  t.Message("Resume", &WaypointMover::Resume);
  t.Message("ChangeSpeed", &WaypointMover::ChangeSpeed);
}

// ---- operations ------------------------------------------------------------------

void WaypointMover::Pause(float resumeAfter) {
  paused_ = true;
  resumeIn_ = resumeAfter > 0 ? resumeAfter : 0;
}

void WaypointMover::Resume() {
  paused_ = false;
  resumeIn_ = 0;
}

void WaypointMover::ChangeSpeed(float newSpeed) { speed = newSpeed; }

// ---- moving ----------------------------------------------------------------------

void WaypointMover::OnFirstFrame() { body_ = GetComponent<RigidBody>(); }

void WaypointMover::OnPhysicsStep() {
  const float dt = world().time().deltaTime();
  if (paused_) CountDownPause(dt);
  if (paused_ || finished_ || path.empty() || !(speed > 0)) return;
  Vec3 position = transform().position();
  const Vec3 direction = Advance(position, speed * dt);
  if (direction == Vec3::Zero()) return;
  Place(position);
  Face(direction, facedOnce_ ? kTurnDegreesPerSecond * dt : 180);
  facedOnce_ = true;
}

void WaypointMover::CountDownPause(float dt) {
  if (resumeIn_ <= 0) return;
  resumeIn_ -= dt;
  if (resumeIn_ <= kResumeSlack) Resume();
}

Vec3 WaypointMover::Advance(Vec3& position, float distance) {
  const int count = static_cast<int>(path.size());
  if (target_ >= count) target_ = loop ? 0 : count - 1;
  Vec3 moved;
  // Each waypoint is passed at most once a step, so a path whose points all
  // coincide cannot hold the step in a loop.
  for (int passed = 0; passed <= count && distance > 0 && !finished_; ++passed) {
    Vec3 waypoint;
    if (!WaypointAt(target_, waypoint)) {
      HeadForNext();
      continue;
    }
    const Vec3 toGo = waypoint - position;
    const float length = toGo.Length();
    if (length > distance) {
      moved = toGo / length;
      position += moved * distance;
      return moved;
    }
    if (length > 0) moved = toGo / length;
    position = waypoint;
    distance -= length;
    HeadForNext();
  }
  return moved;
}

bool WaypointMover::WaypointAt(int index, Vec3& position) const {
  if (index < 0 || index >= static_cast<int>(path.size())) return false;
  const GameObject* waypoint = path[static_cast<size_t>(index)].get();
  if (!waypoint) return false;
  position = waypoint->transform().position();
  return true;
}

void WaypointMover::HeadForNext() {
  if (target_ + 1 < static_cast<int>(path.size())) ++target_;
  else if (loop) target_ = 0;
  else finished_ = true;
}

void WaypointMover::Face(Vec3 direction, float maxDegrees) {
  Transform& t = transform();
  // Most steps run straight on along a stretch already faced: nothing to turn,
  // unless something else turned the object meanwhile.
  if (facing_ && Dot(direction, facedDirection_) > kSameDirection && t.rotation() == facedRotation_) return;
  if (ProjectOnPlane(direction, Vec3::Up()).SqrLength() < 1e-8f) return;
  const Quat wanted = Quat::LookRotation(direction, Vec3::Up());
  const Quat turned = RotateTowards(t.rotation(), wanted, maxDegrees);
  t.SetRotation(turned);
  facing_ = turned == wanted;
  facedDirection_ = direction;
  facedRotation_ = t.rotation();
}

void WaypointMover::Place(Vec3 position) {
  if (RigidBody* body = body_.get(); body && body->isActiveAndEnabled()) body->MovePosition(position);
  else transform().SetPosition(position);
}

}  // namespace platform
