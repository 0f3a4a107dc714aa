#pragma once
// Moves its object along a path of waypoints at a set speed, facing the way it
// goes.
// - The waypoints are the world positions of the `path` objects, read as they
//   are at each step, so a path object that moves drags the path with it.
//   Entries that are missing (never set, or destroyed) are skipped.
// - The mover starts from wherever its object stands and heads for the first
//   waypoint; a waypoint reached, it heads for the next. With `loop` it goes
//   on from the last waypoint to the first, without it stops at the last
//   (`finished`). An empty path moves nothing.
// - It moves `speed` metres per second of scaled time, at each physics step,
//   so a frozen game (time scale 1e-9) holds it where it is. A speed of 0 or
//   less stands still without counting as paused.
// - The heading turns towards the direction of travel (forward along it, up
//   kept towards the world's up) at no more than kTurnDegreesPerSecond; the
//   position follows the path exactly, so a car swings round a corner just
//   after passing its waypoint. The very first step faces the way at once,
//   so a car placed askew does not drive sideways away from its spot. A
//   stretch straight up or down keeps the heading.
// - With a live RigidBody on its object when it starts (at its first frame)
//   it moves through the body (MovePosition, and the rotation through the
//   transform), so contacts and triggers see it where it is; the body is
//   meant to be kinematic. Without one it moves the transform.
// - Pause(resumeAfter) stops it where it is; with resumeAfter above 0 it
//   resumes by itself once that many seconds of scaled time have passed at
//   its physics steps (so the wait stands still while the game is frozen or
//   the mover is off); with 0 or less it waits for Resume(). Pausing a paused
//   mover starts its wait again with the new time.
// - Resume() drives on at once and drops a pending automatic resume.
// - ChangeSpeed sets the speed; a paused mover stays paused and drives on at
//   the new speed when it resumes. `speed` reads the set speed, paused or not.
// Readable beside the settings: paused, targetIndex, finished, resumeIn.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type.h"

namespace platform {

class RigidBody;

class WaypointMover : public Component {
  KB_COMPONENT(WaypointMover)

 public:
  static constexpr float kTurnDegreesPerSecond = 180;

  // Settings.
  std::vector<Ref<GameObject>> path;
  float speed = 5;  // m/s
  bool loop = true;

  // State.
  bool paused() const { return paused_; }
  // The index in `path` of the waypoint it heads for.
  int targetIndex() const { return target_; }
  // Reached the last waypoint of a path that does not loop.
  bool finished() const { return finished_; }
  // Seconds of scaled time until it resumes by itself; 0 when no automatic
  // resume is pending.
  float resumeIn() const { return static_cast<float>(resumeIn_); }

  // Operations.
  void Pause(float resumeAfter);
  void Resume();
  void ChangeSpeed(float newSpeed);

  void OnFirstFrame() override;
  void OnPhysicsStep() override;

 private:
  void CountDownPause(float dt);
  // Moves up to `distance` metres along the path; returns the direction of
  // the last stretch moved, or zero when it did not move.
  Vec3 Advance(Vec3& position, float distance);
  // The position of path[index], or false when that entry is missing.
  bool WaypointAt(int index, Vec3& position) const;
  void HeadForNext();
  void Face(Vec3 direction, float maxDegrees);
  void Place(Vec3 position);

  Ref<RigidBody> body_;
  int target_ = 0;
  bool paused_ = false;
  bool finished_ = false;
  bool facedOnce_ = false;
  // Turned fully towards facedDirection_, which gave facedRotation_.
  bool facing_ = false;
  Vec3 facedDirection_;
  Quat facedRotation_;
  double resumeIn_ = 0;  // summed over many steps, so kept in double
};

}  // namespace platform
