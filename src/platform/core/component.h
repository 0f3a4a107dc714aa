#pragma once
// Components and their lifecycle.
//
// The world calls a component, in this order (the engine's frame runs the
// world's phases; platform/engine/engine.h):
// - OnCreated: once, the first time its object is active in the hierarchy
//   (at once for a component added to an active object); before OnEnabled,
//   whether or not the component itself is enabled.
// - OnEnabled / OnDisabled: each time the component becomes, or stops being,
//   both enabled and active in the hierarchy; always in pairs.
// - OnFirstFrame: once, just before its first OnFrame, only while enabled and
//   active; a component disabled before that gets it when next enabled.
// - OnPhysicsStep: 0..n times a frame, at the fixed scaled step, before OnFrame.
// - OnTriggerEnter / OnTriggerLeave / OnCollision: after each physics step.
//   Like the phone engines, these reach every created component of an active
//   object, enabled or not, so a component can switch itself on in response.
//   The trigger events come through OnTriggerPairEnter / OnTriggerPairLeave,
//   which also name this side's collider of the pair, so that an object with
//   a trigger and a solid collider can tell something entering its volume
//   from its solid collider entering another's; by default they call
//   OnTriggerEnter / OnTriggerLeave with the other collider.
// - OnFrame: once a frame while enabled and active.
// - waiting routines resume after every OnFrame of the frame.
// - OnLateFrame: after the routines.
// - OnInterfacePass: once a frame after the late calls.
// - OnBecameVisible / OnBecameInvisible: when a renderer of the object changes
//   visibility in the main camera's view.
// - OnDestroyed: when the component or its object is destroyed, after
//   OnDisabled; only for components that got OnCreated.
// A component made inside another's callback gets its calls from then on,
// never twice in one frame. A callback that throws is logged and the frame goes on.

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
struct ComponentType;
class Routine;

// Which per-frame callbacks a component class overrides; the world keeps a
// list per callback so that a frame touches only the components that need it.
enum CallbackMask : uint32_t {
  kCallsPhysicsStep = 1u << 0,
  kCallsFrame = 1u << 1,
  kCallsLateFrame = 1u << 2,
  kCallsInterfacePass = 1u << 3,
  kCallsFirstFrame = 1u << 4,
};

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

struct ScheduledCallHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  const ComponentType& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // Waiting routines, owned by this component (see routine.h).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Runs `call` once after `delay` seconds of scaled time; it fires even if the
  // object was switched off meanwhile, never after this component is destroyed.
  ScheduledCallHandle Schedule(float delay, std::function<void()> call);
  void CancelScheduled(ScheduledCallHandle handle);
  void CancelAllScheduled();

  // Lifecycle callbacks: called by the world only.
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  virtual void OnFirstFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerLeave(Collider&) {}
  virtual void OnTriggerPairEnter(Collider& /*own*/, Collider& other) { OnTriggerEnter(other); }
  virtual void OnTriggerPairLeave(Collider& /*own*/, Collider& other) { OnTriggerLeave(other); }
  virtual void OnCollision(const Collision&) {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnInterfacePass() {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnDestroyed() {}

 protected:
  Component() = default;

 private:
  friend class World;
  friend class GameObject;
  friend class CloneMap;

  GameObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;        // OnEnabled called and OnDisabled not yet
  bool started_ = false;     // OnFirstFrame called
  bool destroying_ = false;  // destruction requested
  int listIndex_[5] = {-1, -1, -1, -1, -1};  // slots in the world's call lists
};

}  // namespace platform
