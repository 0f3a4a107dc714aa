#pragma once
// Tweens: an interface rectangle's scale or position, or a group opacity's
// alpha, carried from its value at the start towards an end value over a
// duration.
// - The start value is the target's value when the tween is started. An
//   absolute tween ends at `to`, a relative one at start + `to`.
// - Easing: in and out by default (a smooth step, 3t² - 2t³, flat at both
//   ends); linear on request.
// - Loops: a tween runs `loops` legs of `duration` each, every other leg
//   back from the end to the start (kEndless: without end). One leg, the
//   default, is a plain tween; a count below 1 counts as one. A duration of
//   0 or less puts the target at the end value at the first update.
// - Where a tween stands is worked out from the whole time it has run, not
//   from step to step, so a looping tween turns at its end points exactly on
//   its duration: after 60 frames of 1/60 s a 1 s leg is at its end value.
// - Time: scaled frame time by default, so a frozen game (time scale 1e-9)
//   holds it; unscaled (the real frame time) on request, so it runs on
//   while the game is frozen.
// - The engine advances every tween once a frame (see Engine::Frame). A
//   tween started during a frame first moves in the next one, so its start
//   value is on screen for one frame.
// - Pause(object) holds every tween of that object where it is and
//   Resume(object) lets them go on; a paused tween's time stands still.
// - A tween that has run all its legs leaves its target at the end of the
//   last leg (the end value after an odd count, the start after an even
//   one) and is gone. Stop ends tweens where they stand.
// - Tweens keep handles of their targets, never raw pointers: a tween whose
//   object (or group opacity) is destroyed is dropped without touching
//   anything. A tween goes on while its object is switched off.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {

class World;
class GameObject;
class GroupOpacity;
class Transform;

enum class Ease { InOutSmooth, Linear };

// The eased progress of a leg; t is clamped to 0..1 first.
float Evaluate(Ease ease, float t);

struct TweenOptions {
  bool relative = false;
  Ease ease = Ease::InOutSmooth;
  int loops = 1;
  bool unscaledTime = false;
};

struct TweenHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(TweenHandle, TweenHandle) = default;
};

class Tweens {
 public:
  static constexpr int kEndless = -1;

  explicit Tweens(World& world) : world_(world) {}
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // ---- starting ------------------------------------------------------------
  TweenHandle Scale(Transform& rect, Vec3 to, float duration, TweenOptions options = {});
  // The rectangle's position relative to its parent's centre.
  TweenHandle Move(Transform& rect, Vec2 to, float duration, TweenOptions options = {});
  TweenHandle Fade(GroupOpacity& group, float to, float duration, TweenOptions options = {});

  // ---- per object ----------------------------------------------------------
  // Each returns how many tweens of the object it touched.
  int Pause(const GameObject& object);
  int Resume(const GameObject& object);
  int Stop(const GameObject& object);
  void Stop(TweenHandle tween);

  // Started and not yet finished, stopped or dropped with its target.
  bool IsRunning(TweenHandle tween) const;
  bool IsPaused(TweenHandle tween) const;
  size_t runningCount() const;

  // Called by the engine once a frame.
  void Update();

 private:
  enum class Property { Scale, Position, Alpha };
  struct Tween {
    uint64_t id = 0;
    Property property = Property::Scale;
    Handle object;              // whose tweens Pause, Resume and Stop find
    Ref<Transform> rect;        // Scale and Position
    Ref<GroupOpacity> opacity;  // Alpha
    Vec3 from;
    Vec3 to;
    float duration = 0;
    TweenOptions options;
    double elapsed = 0;  // summed over many frames, so kept in double
    uint64_t startFrame = 0;
    bool paused = false;
    bool over = false;  // finished or stopped; swept at the next update
  };

  static Tween Make(Property property, Handle object, float duration, TweenOptions options);
  static Tween OfRect(Property property, Transform& rect, float duration, TweenOptions options);
  TweenHandle Start(Tween tween, Vec3 current, Vec3 to);
  bool TargetAlive(const Tween& tween) const;
  static void Write(Tween& tween, Vec3 value);
  // Moves the target to where the tween stands after `elapsed`; marks it
  // over once its legs are run.
  static void Apply(Tween& tween);
  const Tween* Find(TweenHandle handle) const;
  template <class F> int ForEachOf(const GameObject& object, F&& f);

  World& world_;
  std::vector<Tween> tweens_;
  uint64_t nextId_ = 1;
};

}  // namespace platform
