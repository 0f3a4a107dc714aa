/*
 * Stops and restarts a car's mover according to what enters and leaves its trigger zone. Both
 * trigger callbacks filter through InZone and then call ForgetStaleBrake, so `braked` agrees with
 * the mover before a decision rests on it. Brake and the GoFurther routine are the two halves of a
 * stop and share `braked` and `drivingOn_`.
 */
#include "world/traffic_move.h"

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/path/waypoint_mover.h"
#include "platform/physics/physics.h"
#include "world/traffic_wheels.h"
#include "platform/core/world.h"

namespace game {

namespace {

bool IsTrafficCar(const platform::Collider& c) { return c.gameObject().CompareTag("car"); }
bool IsPlayerCar(const platform::Collider& c) { return c.gameObject().CompareTag("Player"); }

}  // namespace

void TrafficMove::Describe(platform::TypeBuilder<TrafficMove>& t) {
  t.Setting("maxRange", &TrafficMove::maxRange);
  t.Readable("carMesh", &TrafficMove::carMesh);
  t.Readable("wheels", &TrafficMove::wheels);
  t.Readable("player", &TrafficMove::player);
  t.Readable("myTrans", &TrafficMove::myTrans);
  t.Readable("moving", &TrafficMove::moving);
  t.Readable("sm", &TrafficMove::sm);
  t.Readable("maxRangeX2", &TrafficMove::maxRangeX2);
  t.Readable("braked", &TrafficMove::braked);
}

void TrafficMove::OnFirstFrame() { TakeParts(); }

void TrafficMove::TakeParts() {
  player = world().FindWithTag("Player");
  myTrans = platform::Ref<platform::Transform>(&transform(), gameObject().handle());
  sm = GetComponent<platform::WaypointMover>();
  platform::Transform* body = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
  carMesh = body ? &body->gameObject() : nullptr;
  wheels = body ? body->gameObject().GetComponent<TrafficWheels>() : nullptr;
  // Squared once here because CheckDistance compares squared lengths: 100 m gives 10000.
  maxRangeX2 = maxRange * maxRange;
}

bool TrafficMove::InZone(const platform::Collider& own, const platform::Collider& other) {
  if (!own.isTrigger) return false;
  if (other.isTrigger) return IsTrafficCar(other);
  return IsTrafficCar(other) || IsPlayerCar(other);
}

void TrafficMove::OnTriggerPairEnter(platform::Collider& own, platform::Collider& other) {
  if (!InZone(own, other)) return;
  // `myTrans` is empty until TakeParts has run, so it tells whether the parts are still to be
  // taken.
  if (!myTrans) TakeParts();
  ForgetStaleBrake();
  if (IsTrafficCar(other)) MeetCar(other);
  else if (IsPlayerCar(other) && (!braked || drivingOn_)) Brake();
}

void TrafficMove::MeetCar(const platform::Collider& other) {
  platform::WaypointMover* ahead = other.gameObject().GetComponentInParent<platform::WaypointMover>();
  if (!ahead || ahead == sm.get()) return;
  if (ahead->paused()) {
    Brake();
    return;
  }
  const float v = ahead->speed;
  // With v = 5 this car gets 4.75 and the other 5.25. With v = 1.1 the floor of 1 wins over 0.85,
  // and with v = 0.6 the floor is v itself, so this car gets 0.6.
  if (sm) sm->ChangeSpeed(std::max(v - kSpeedSplit, std::min(kMinSplitSpeed, v)));
  ahead->ChangeSpeed(v + kSpeedSplit);
}

void TrafficMove::Brake() {
  // A routine stopped in its wait never reaches its own reset of `drivingOn_`, so the flag has to
  // be cleared here as well.
  StopAllRoutines();  // a drive-on that was waiting
  drivingOn_ = false;
  braked = true;
  if (sm) sm->Pause(kBrakeHoldSeconds);
  SetWheelsOn(false);
}

void TrafficMove::OnTriggerPairLeave(platform::Collider& own, platform::Collider& other) {
  if (!InZone(own, other)) return;
  ForgetStaleBrake();
  if (braked) StartRoutine(GoFurther());
}

platform::Routine TrafficMove::GoFurther() {
  drivingOn_ = true;
  co_await platform::Wait(kDriveOnDelay);
  drivingOn_ = false;
  braked = false;
  if (sm) sm->Resume();
  SetWheelsOn(true);
}

void TrafficMove::ForgetStaleBrake() {
  // Braked with a mover that is not paused means that the mover resumed by itself. Without a mover
  // there is nothing to compare with, so the brake stands.
  if (!braked || !sm || sm->paused()) return;
  braked = false;
  SetWheelsOn(true);
}

void TrafficMove::SetWheelsOn(bool on) {
  if (wheels) wheels->SetEnabled(on);
}

void TrafficMove::CheckDistance() {
  if (!player || !myTrans) return;
  const float distanceX2 = (player->transform().position() - myTrans->position()).SqrLength();
  if (distanceX2 < maxRangeX2) {
    if (moving && braked) return;
    if (sm) sm->Resume();
    if (carMesh) carMesh->SetActive(true);
    moving = true;
  } else if (moving) {
    if (sm) sm->Pause(kBrakeHoldSeconds);
    if (carMesh) carMesh->SetActive(false);
    moving = false;
  }
}

}  // namespace game
