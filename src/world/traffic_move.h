#pragma once
// A traffic car: its WaypointMover drives it along its path; this component
// keeps it apart from the traffic car ahead, stops it for a traffic car that
// has stopped and for the player's car, and drives it on 1 s after the way is
// clear. Sits on the car's root, which carries the mover, a kinematic body, a
// trigger volume ahead of the car (its sensing zone) and a solid collider, all
// tagged "car"; the root's first child is the car's body with its renderer and
// TrafficWheels.
// - On its first frame it takes its parts: the object tagged "Player", its
//   own root and mover, the body (first child) and the body's wheels, and
//   works out maxRangeX2. A car that hears a collider before its first frame
//   takes them then.
// - Something enters the sensing zone when one of its colliders starts to
//   overlap this car's zone (its trigger collider): a solid collider, or
//   another traffic car's zone, which counts as that car, so two cars meeting
//   head-on meet when their zones do. The engine tells both sides of a
//   trigger pair, so this car also hears another car's zone touching its own
//   body (this car is ahead of it, or crossing it); that is nothing in this
//   car's zone. Any other trigger collider (the player's, a scenery volume)
//   is never something in the zone.
// - A car ("car") enters: with its mover not paused, the two split their
//   speeds around the other's speed v: this car takes v - 0.25 and the other
//   v + 0.25, so the one behind falls back. The split never takes this car
//   below 1 m/s (nor, for a car ahead slower than that, above v), so
//   meetings over and over can neither stop nor reverse it. With the other's
//   mover paused, this car brakes, braked already or not. A car without a
//   mover is ignored.
// - The player's car ("Player") enters: this car brakes unless it is braked
//   and staying so. A car that is about to drive on (GoFurther is waiting)
//   brakes again, so it never drives into a player who stepped back in front
//   of it within that second.
// - Braking: sets `braked`, pauses the mover with an automatic resume after
//   600 s of scaled time, and disables the wheels. It calls off a drive-on
//   that was waiting, so a blocker coming back holds the car until it leaves
//   again.
// - A car or the player's car leaves the zone while braked: GoFurther waits
//   1 s of scaled time, clears `braked`, resumes the mover and enables the
//   wheels. The first blocker to leave starts it, even with a second one still
//   in the zone. While the game is frozen the wait stands still.
// - A mover that resumed by itself after its 600 s has driven the car on: at
//   the next car or player entering or leaving, `braked` is cleared and the
//   wheels are enabled first, so the car brakes again for what it meets.
// - The distance check (CheckDistance) is kept but nothing runs it: the
//   per-frame step is empty, so traffic never hides by distance.
// - Any other collider, and a collider staying in the zone, change nothing.

#include "platform/engine/behaviour.h"

namespace platform {
class WaypointMover;
}

namespace game {

class TrafficWheels;

class TrafficMove : public platform::Behaviour {
  KB_COMPONENT(TrafficMove)
 public:
  static constexpr float kSpeedSplit = 0.25f;
  static constexpr float kMinSplitSpeed = 1;
  static constexpr float kBrakeHoldSeconds = 600;
  static constexpr float kDriveOnDelay = 1;

  // Settings
  float maxRange = 100;  // metres, for the distance check

  // State
  platform::Ref<platform::GameObject> carMesh;
  platform::Ref<TrafficWheels> wheels;
  platform::Ref<platform::GameObject> player;
  platform::Ref<platform::Transform> myTrans;
  bool moving = true;
  platform::Ref<platform::WaypointMover> sm;
  float maxRangeX2 = 0;
  bool braked = false;

  void OnFirstFrame() override;
  void OnTriggerPairEnter(platform::Collider& own, platform::Collider& other) override;
  void OnTriggerPairLeave(platform::Collider& own, platform::Collider& other) override;
  void Brake();
  platform::Routine GoFurther();

  // Near the player's car (within maxRange) the car drives and shows its
  // body unless it is both moving and braked; farther away it stops (for at
  // most 600 s) and hides its body.
  void CheckDistance();

 private:
  void TakeParts();
  // Whether `other`, meeting this car's collider `own`, is a car or the
  // player's car in this car's zone.
  static bool InZone(const platform::Collider& own, const platform::Collider& other);
  void MeetCar(const platform::Collider& other);
  void ForgetStaleBrake();
  void SetWheelsOn(bool on);

  bool drivingOn_ = false;  // GoFurther is waiting
};

}  // namespace game
