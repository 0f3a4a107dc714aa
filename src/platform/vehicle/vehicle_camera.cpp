#include "platform/vehicle/vehicle_camera.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/core/fields.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle_controller.h"

namespace platform {

namespace {

enum View { kChase = 0, kFarChase = 1, kTop = 2, kBumper = 3 };

constexpr float kChaseHeightShare = 1.0f / 3;
constexpr float kFarChaseScale = 2;
constexpr float kTopHeightScale = 3;
constexpr float kLookHeight = 1;  // m above the car's origin: its roof, roughly
constexpr float kBumperAhead = 2;
constexpr float kBumperHeight = 0.8f;
constexpr float kBumperLookAhead = 20;

int Wrapped(int view) {
  constexpr int n = VehicleCamera::kViewCount;
  return ((view % n) + n) % n;
}

bool DrivenByUser(const GameObject* car) {
  if (!car || !car->activeInHierarchy()) return false;
  const auto* controller = car->GetComponent<VehicleController>();
  return controller && controller->isActiveAndEnabled() && controller->readUserInput;
}

// The car's heading on the ground; +Z for a car pointing straight up or down.
Vec3 HeadingOf(const Transform& car) {
  const Vec3 heading = ProjectOnPlane(car.forward(), Vec3::Up()).Normalized();
  return heading == Vec3::Zero() ? Vec3::Forward() : heading;
}

}  // namespace

void VehicleCamera::Describe(TypeBuilder<VehicleCamera>& t) {
  t.Setting("target", &VehicleCamera::target);
  t.Setting("distance", &VehicleCamera::distance, Range::Between(0, 1000));
  t.Setting("mode", &VehicleCamera::mode, Range::Between(0, kViewCount - 1));
  t.Message("SwitchTo", &VehicleCamera::SwitchTo);
  t.Message("ChangeCamera", &VehicleCamera::ChangeCamera);
  t.Message("SetTarget", &VehicleCamera::SetTarget);
}

int VehicleCamera::view() const { return Wrapped(mode); }

void VehicleCamera::SwitchTo(int newView) { mode = Wrapped(newView); }

void VehicleCamera::ChangeCamera() { mode = (view() + 1) % kViewCount; }

void VehicleCamera::SetTarget(GameObject* newTarget) { target = newTarget; }

VehicleCamera::Aim VehicleCamera::Wanted(const Transform& car) const {
  const Vec3 at = car.position();
  const Vec3 heading = HeadingOf(car);
  const Vec3 roof = at + Vec3::Up() * kLookHeight;
  switch (view()) {
    case kFarChase: {
      const float back = distance * kFarChaseScale;
      return {at - heading * back + Vec3::Up() * (back * kChaseHeightShare), roof, Vec3::Up(), false};
    }
    case kTop:
      return {at + Vec3::Up() * (distance * kTopHeightScale), at, heading, false};
    case kBumper: {
      const Vec3 nose = at + heading * kBumperAhead + Vec3::Up() * kBumperHeight;
      return {nose, nose + heading * kBumperLookAhead, Vec3::Up(), true};
    }
    default:
      return {at - heading * distance + Vec3::Up() * (distance * kChaseHeightShare), roof, Vec3::Up(), false};
  }
}

GameObject* VehicleCamera::Followed() {
  GameObject* chosen = target.get();
  if (chosen && chosen->activeInHierarchy()) return chosen;
  if (!DrivenByUser(driven_.get())) {
    driven_ = nullptr;
    for (VehicleController* controller : world().FindObjectsOfType<VehicleController>())
      if (DrivenByUser(&controller->gameObject())) {
        driven_ = &controller->gameObject();
        break;
      }
  }
  return driven_.get();
}

float VehicleCamera::ClearReach(const GameObject& car, Vec3 from, Vec3 to) const {
  const Vec3 way = to - from;
  const float length = way.Length();
  if (!(length > 1e-4f)) return length;
  const RigidBody* own = car.GetComponent<RigidBody>();
  RaycastHit hit;
  return world().subsystem<Physics>().SphereCast(from, way, kClearance, length, &hit, own) ? hit.distance : length;
}

void VehicleCamera::OnLateFrame() {
  GameObject* car = Followed();
  if (!car) return;
  const Aim aim = Wanted(car->transform());
  const bool jump = aim.rigid || !placed_ || placedView_ != view();
  placed_ = true;
  placedView_ = view();

  // The camera is kept clear on the line from a point above the car's roof,
  // so that pulled right in it looks down on the roof rather than sitting
  // in the car.
  const Vec3 from = car->transform().position() + Vec3::Up() * kClearFromHeight;
  const float wantedLength = (aim.position - from).Length();
  const float clear = wantedLength > 0 ? ClearReach(*car, from, aim.position) / wantedLength : 1;
  const float dt = world().time().deltaTime();
  if (jump || reach_ < 0 || clear <= reach_) reach_ = clear;
  else reach_ = std::min(clear, reach_ + (1 - reach_) * (1 - std::exp(-kEaseOutRate * dt)) + 1e-3f);
  const Vec3 wanted = Lerp(from, aim.position, reach_);

  Transform& t = transform();
  const float closing = 1 - std::exp(-kFollowRate * dt);
  Vec3 position = jump ? wanted : Lerp(t.position(), wanted, closing);
  // Following smoothly cuts corners: the place it comes to must be clear too.
  const float reach = ClearReach(*car, from, position);
  const float length = (position - from).Length();
  if (reach < length) position = from + (position - from) * (reach / length);
  t.SetPositionAndRotation(position, Quat::LookRotation(aim.lookAt - position, aim.up));
}

}  // namespace platform
