#pragma once
// The garage camera on a sphere around a target point. Left alone it circles
// the target at cameraSpeed degrees per second of scaled time; a one-finger
// drag turns and tilts it by hand, a two-finger pinch changes its distance,
// and delay seconds (scaled) after the last drag or pinch it circles again,
// even while a finger still rests on the screen.
// - At the first frame the heading and tilt are taken from the camera, and a
//   physics body on the camera gets its rotation locked.
// - Every frame, only while a target is set and the object has a camera, the
//   camera is placed from the two angles and the distance alone: rotation
//   Euler(tilt, heading, 0), position = target + rotation * (0, 0, -distance).
//   Nothing is smoothed.
// - Touches are read in interface units. Moving the finger up lowers the
//   tilt; the tilt is held between yMinLimit and yMaxLimit; the heading is
//   not wrapped.
// - A pinch that changes the distance keeps it within [minDistance,
//   maxDistance], so a long pinch cannot move the camera through the target;
//   a pinch that changes nothing (pinchSpeed 0) leaves a distance set outside
//   the bounds as it is.

#include "platform/engine/behaviour.h"
#include "platform/core/fields.h"
#include "platform/ui/input.h"

namespace game {

class MouseOrbitImproved : public platform::Behaviour {
  KB_COMPONENT(MouseOrbitImproved)
 public:
  // Settings
  bool useTouch = false;
  platform::Ref<platform::Transform> target;
  float distance = 1.5f;
  int cameraSpeed = 5;
  float xSpeed = 175;
  float ySpeed = 75;
  float pinchSpeed = 0;
  int yMinLimit = 10;
  int yMaxLimit = 80;
  float minDistance = 0.5f;
  float maxDistance = 1.5f;

  // State
  float x = 0;
  float y = 0;
  float lastDist = 0;
  float curDist = 0;
  platform::Touch touch;
  bool isManualRotate = false;
  float startTime = 0;
  float endTime = 0;
  float delay = 5;

  void ManualRotate();
  static float ClampAngle(float angle, float min, float max);

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  static constexpr float kDragFactor = 0.02f;
  static constexpr float kPinchDivisor = 10;

  void Circle();
  void Drag(const platform::Input& input);
  void Pinch(const platform::Input& input);
  void Place();
};

}  // namespace game
