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

  Ref<GameObject> driven_;  // the user's car, while no target is set
  bool placed_ = false;
  int placedView_ = 0;
};

}  // namespace platform
