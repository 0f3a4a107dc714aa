#pragma once
// A follow camera for cars, on the object that carries the Camera.
// Views, by `mode` (other values count modulo the number of views):
//   0 chase: `distance` behind the target and a third of it above;
//   1 far chase: twice as far behind and higher;
//   2 top: high above the target, looking down, the car's heading up the view;
//   3 bumper: fixed on the car's nose, looking ahead.
// - The camera moves late in the frame, after the cars have moved, towards
//   where its view wants it, smoothly (closing kFollowRate of the gap per
//   second, on scaled time); it always looks at the target. The bumper view
//   sits on the car rigidly.
// - At its first placement and whenever the view changes it jumps to the
//   view's place; a new target is glided to.
// - "SwitchTo" (int) picks a view, wrapped into range; ChangeCamera() and the
//   message "ChangeCamera" step to the next one, wrapping round; "SetTarget"
//   (object) follows another object.
// - While `target` is empty or switched off, the camera follows the first
//   active car whose VehicleController reads the user's input; with neither
//   it stays where it is.
// - Walls: in every view the camera keeps kClearance from every solid
//   collider between it and a point kClearFromHeight above the car (over
//   its roof): a ball of that radius is cast from there towards
//   where the camera would stand (physics.h, SphereCast; the followed car's
//   own colliders are passed through), and the camera stands where the ball
//   first touches. It pulls in at once and eases back out (kEaseOutRate of
//   the gap a second) when the way is clear again, and its final place is
//   cast once more, so that following smoothly never takes it into a wall.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/type.h"

namespace platform {

class VehicleCamera : public Component {
  KB_COMPONENT(VehicleCamera)

 public:
  static constexpr int kViewCount = 4;
  static constexpr float kFollowRate = 6;  // per second
  // Wider than the near clip plane's corners (0.3 m ahead at 60 degrees), so
  // no wall comes nearer than the near plane.
  static constexpr float kClearance = 0.5f;
  static constexpr float kEaseOutRate = 2.5f;  // per second
  static constexpr float kClearFromHeight = 2;   // metres above the car's origin

  Ref<GameObject> target;
  float distance = 6;
  int mode = 0;

  // The view in use, 0 .. kViewCount - 1.
  int view() const;

  // Named messages.
  void SwitchTo(int view);
  void ChangeCamera();
  void SetTarget(GameObject* newTarget);

  void OnLateFrame() override;

 private:
  // Where the view wants the camera and what it looks at.
  struct Aim {
    Vec3 position;
    Vec3 lookAt;
    Vec3 up;
    bool rigid;  // sits on the car instead of following it
  };
  Aim Wanted(const Transform& car) const;
  GameObject* Followed();
  // How far from `from` towards `to` the camera may stand (the whole way when clear).
  float ClearReach(const GameObject& car, Vec3 from, Vec3 to) const;

  Ref<GameObject> driven_;  // the user's car, while no target is set
  bool placed_ = false;
  int placedView_ = 0;
  float reach_ = -1;  // the share of the way to the wanted place the camera now keeps; < 0 before the first frame
};

}  // namespace platform
