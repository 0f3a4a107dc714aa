/*
 * Places a camera relative to a car once per late frame. Followed picks the car, Wanted turns its
 * pose and the current view into an aim, and OnLateFrame jumps or glides there. The messages only
 * store a mode or target, which the next late frame picks up.
 */
#include "platform/vehicle/vehicle_camera.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/core/fields.h"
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
  // The remainder keeps the sign of view, so adding n and reducing again is needed: -1 gives -1,
  // then 3; 5 gives 1.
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
      // With distance 6, back is 12 and the height 4, against 6 and 2 in the plain chase view.
      const float back = distance * kFarChaseScale;
      return {at - heading * back + Vec3::Up() * (back * kChaseHeightShare), roof, Vec3::Up(), false};
    }
    case kTop:
      // The view runs straight down, parallel to world up, so the heading has to serve as the up
      // direction.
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
  // The remembered car is kept while it still qualifies, so the scene is searched only when it
  // does not, and another drivable car cannot take the camera over.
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

void VehicleCamera::OnLateFrame() {
  GameObject* car = Followed();
  if (!car) return;
  const Aim aim = Wanted(car->transform());
  // A change of car is not tested here, which is why a new target is glided to.
  const bool jump = aim.rigid || !placed_ || placedView_ != view();
  placed_ = true;
  placedView_ = view();

  Transform& t = transform();
  // The exponential makes the glide independent of frame rate: one 0.1 s frame closes about 45% of
  // the gap, and so do two of 0.05 s closing 26% each.
  const float closing = 1 - std::exp(-kFollowRate * world().time().deltaTime());
  const Vec3 position = jump ? aim.position : Lerp(t.position(), aim.position, closing);
  // The rotation is taken from the place actually reached, not the wanted one, so the view stays
  // on its look-at point during a glide.
  t.SetPositionAndRotation(position, Quat::LookRotation(aim.lookAt - position, aim.up));
}

}  // namespace platform
