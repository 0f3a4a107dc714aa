/*
 * Steers an orbiting camera by two angles and a distance. Each frame advances the heading or the
 * pause clock, applies touches, limits the tilt and then places the camera, so input shows in the
 * same frame. Drag and Pinch only change these numbers and restart the pause through ManualRotate;
 * Place alone moves the camera.
 */
#include "garage/mouse_orbit_improved.h"

#include "platform/physics/physics.h"
#include "platform/render/rendering.h"
#include "platform/engine/engine.h"

namespace game {

void MouseOrbitImproved::Describe(platform::TypeBuilder<MouseOrbitImproved>& t) {
  t.Setting("useTouch", &MouseOrbitImproved::useTouch);
  t.Setting("target", &MouseOrbitImproved::target);
  t.Setting("distance", &MouseOrbitImproved::distance);
  t.Setting("cameraSpeed", &MouseOrbitImproved::cameraSpeed);
  t.Setting("xSpeed", &MouseOrbitImproved::xSpeed);
  t.Setting("ySpeed", &MouseOrbitImproved::ySpeed);
  t.Setting("pinchSpeed", &MouseOrbitImproved::pinchSpeed);
  t.Setting("yMinLimit", &MouseOrbitImproved::yMinLimit);
  t.Setting("yMaxLimit", &MouseOrbitImproved::yMaxLimit);
  t.Setting("minDistance", &MouseOrbitImproved::minDistance);
  t.Setting("maxDistance", &MouseOrbitImproved::maxDistance);
  t.Readable("x", &MouseOrbitImproved::x);
  t.Readable("y", &MouseOrbitImproved::y);
  t.Readable("lastDist", &MouseOrbitImproved::lastDist);
  t.Readable("curDist", &MouseOrbitImproved::curDist);
  // Only the position of the last drag touch is exposed, as a vector with z set to 0.
  t.Readable("touch", [](const MouseOrbitImproved& m) { return platform::Vec3{m.touch.position.x, m.touch.position.y, 0}; });
  t.Readable("isManualRotate", &MouseOrbitImproved::isManualRotate);
  t.Readable("startTime", &MouseOrbitImproved::startTime);
  t.Readable("endTime", &MouseOrbitImproved::endTime);
  t.Readable("delay", &MouseOrbitImproved::delay);
  t.Message("ManualRotate", &MouseOrbitImproved::ManualRotate);
}

void MouseOrbitImproved::ManualRotate() {
  isManualRotate = true;
  startTime = static_cast<float>(world().time().timeSinceLevelLoad());
  // A touch at 12 s with a delay of 5 sets the end to 17; each further drag or pinch pushes it
  // back again.
  endTime = startTime + delay;
}

// Takes off or adds at most one full turn before limiting: with limits 10 and 80, 400 becomes 40
// and stays, while -370 becomes -10 and is raised to 10.
float MouseOrbitImproved::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return platform::mathf::Clamp(angle, min, max);
}

void MouseOrbitImproved::OnFirstFrame() {
  const platform::Vec3 angles = transform().eulerAngles();
  // The names cross over: `x` is the heading, a turn about the vertical axis, and `y` is the tilt,
  // a turn about the x axis.
  x = angles.y;
  y = angles.x;
  if (auto* body = GetComponent<platform::RigidBody>()) body->freezeRotation = true;
}

void MouseOrbitImproved::OnFrame() {
  if (!target || !GetComponent<platform::Camera>()) return;
  const platform::Input& input = engine().input();
  Circle();
  if (useTouch) {
    Drag(input);
    Pinch(input);
  }
  // Done every frame, touched or not, so a starting tilt outside the limits is corrected too.
  y = ClampAngle(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
  Place();
}

// The pause clock counts scaled time on from the last touch.
void MouseOrbitImproved::Circle() {
  const float dt = world().time().deltaTime();
  if (isManualRotate) {
    // startTime serves as the running clock here, not as a fixed start. The frame that ends the
    // pause still returns, so circling resumes on the next one.
    startTime += dt;
    if (startTime > endTime) isManualRotate = false;
    return;
  }
  x += dt * static_cast<float>(cameraSpeed);
}

void MouseOrbitImproved::Drag(const platform::Input& input) {
  // Exactly one finger is required, so a pinch does not also turn the camera.
  if (input.touchCount() != 1 || input.GetTouch(0).phase != platform::TouchPhase::Moved) return;
  touch = input.GetTouch(0);
  // The delta is already the movement since the last frame, so no frame time is applied. At xSpeed
  // 175 a move of 10 units turns 10 * 175 * 0.02 = 35 degrees.
  x += touch.deltaPosition.x * xSpeed * kDragFactor;
  y -= touch.deltaPosition.y * ySpeed * kDragFactor;
  ManualRotate();
}

// Fingers moving apart take the camera further away. lastDist keeps its value
// between pinches, so the first frame of a pinch compares with the last one.
void MouseOrbitImproved::Pinch(const platform::Input& input) {
  if (input.touchCount() < 2) return;
  const platform::Touch& first = input.GetTouch(0);
  const platform::Touch& second = input.GetTouch(1);
  if (first.phase != platform::TouchPhase::Moved && second.phase != platform::TouchPhase::Moved) return;
  curDist = (first.position - second.position).Length();
  // A length has no sign, so the direction comes from comparing finger distances below. With
  // pinchSpeed 5 and a relative move of 0.4, v is 0.2, taking a distance of 1.0 to 1.2 or 0.8.
  const float v = (first.deltaPosition - second.deltaPosition).Length() * pinchSpeed / kPinchDivisor;
  const float pinched = curDist > lastDist ? distance + v : distance - v;
  if (pinched != distance) distance = platform::mathf::Clamp(pinched, minDistance, maxDistance);
  lastDist = curDist;
  ManualRotate();
}

void MouseOrbitImproved::Place() {
  const platform::Quat rotation = platform::Quat::Euler(y, x, 0);
  transform().SetRotation(rotation);
  // The offset is turned by the same rotation the camera has, so the camera backs away from the
  // target along its own z axis.
  transform().SetPosition(target->position() + rotation * platform::Vec3{0, 0, -distance});
}

}  // namespace game
