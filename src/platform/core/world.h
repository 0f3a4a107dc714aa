#pragma once
// The world: the scene objects of a running game and everything that lives
// with them: their lifecycle and call lists, routines, scheduled calls, named
// messages and destruction, the frame time and the random generator.
//
// The world knows no subsystem and runs no frame by itself: the engine above
// it (platform/engine/engine.h) is a world, owns the subsystems and runs the
// frame, calling the world's phases in its order. The subsystems register
// themselves here, so that a component reaches its own subsystem (a collider
// its physics) through its world, without knowing the engine.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "platform/core/type.h"

namespace platform {

enum class MessageMode { NoReceiverRequired, ReceiverExpected };

class World {
 public:
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world most recently made and still alive, or the one whose frame ran
  // last (one per process in the game).
  static World* Current();

  // ---- time and chance ---------------------------------------------------
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  // Every source of chance draws from this one generator (see random.h).
  Random& random() { return random_; }

  // ---- objects -----------------------------------------------------------
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // A copy of a template (or of any object) with all components and settings;
  // references inside the copied tree point into the copy.
  GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  // Destruction happens at the end of the frame, or after `delay` scaled seconds.
  void Destroy(GameObject* object, float delay = 0);
  void Destroy(Component* component);
  void MarkSurvivesLoad(GameObject* object);

  // Templates: never active, only copied.
  GameObject* CreateTemplate(std::string name);
  GameObject* FindTemplate(std::string_view name) const;

  const std::vector<GameObject*>& roots() const { return roots_; }
  // "/A/B": first child of that name at each level; the loaded scene's own
  // objects are searched before those that survived a load.
  GameObject* FindByPath(std::string_view path) const;
  GameObject* FindWithTag(std::string_view tag) const;  // active objects only
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  template <class T> T* FindObjectOfType(bool includeInactive = false) const {
    for (GameObject* root : roots_)
      if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (GameObject* root : roots_) root->GetComponentsInChildren<T>(found, includeInactive);
    return found;
  }

  // ---- named messages ----------------------------------------------------
  // Calls the operation on every component of the object that declares it, in
  // component order, enabled or not. An object not active in the hierarchy
  // receives nothing. Returns whether anybody answered; with ReceiverExpected
  // a missing receiver is logged as an error.
  bool SendMessage(GameObject& target, std::string_view message, const Value& arg = {},
                   MessageMode mode = MessageMode::ReceiverExpected);
  // The same with a name looked up once (a `static const MessageName`).
  bool SendMessage(GameObject& target, const MessageName& message, const Value& arg = {},
                   MessageMode mode = MessageMode::ReceiverExpected);
  // Calls one declared operation of one component (button wiring, `call`).
  // Throws std::invalid_argument when the operation is unknown or the
  // argument cannot be converted.
  void CallOperation(Component& component, std::string_view operation, const Value& arg = {});

  // ---- callbacks ---------------------------------------------------------
  // Runs f on every created component of an active object (trigger and
  // collision events), each call guarded like any callback.
  void ForEachCreatedComponent(GameObject& object, const std::function<void(Component&)>& f);
  // Guards a callback: an exception is logged with the component's type and
  // the callback's name, and the frame goes on.
  template <class F> void Guard(Component& component, const char* callback, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      LogCallbackException(component, callback, e.what());
    } catch (...) {
      LogCallbackException(component, callback, "unknown exception");
    }
  }
  [[gnu::cold]] static void LogCallbackException(const Component& component, const char* callback, const char* what);

  // Routines and scheduled calls (used through Component).
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(Handle owner);
  size_t runningRoutineCount() const;
  ScheduledCallHandle Schedule(Component& owner, float delay, std::function<void()> call);
  void CancelScheduled(ScheduledCallHandle handle);
  void CancelScheduledOf(Handle owner);

  // ---- subsystems --------------------------------------------------------
  // The subsystem of class S that the engine registered; throws
  // std::logic_error when it has none.
  template <class S> S& subsystem() const { return *static_cast<S*>(FindSubsystem(typeid(S))); }

 protected:
  World();
  ~World();
  // Deletes every object without callbacks; the engine does it before its
  // subsystems go, since components may still reach them.
  void TearDown();

  template <class S> void ProvideSubsystem(S& subsystem) { subsystems_.push_back({typeid(S), &subsystem}); }
  void MakeCurrent();

  // ---- the frame's phases, run by the engine in its frame's order ----------
  // Time advances first, so every call of the frame sees the same frame time.
  // Returns the real frame time as counted: one that is negative or not
  // finite counts as 0.
  double AdvanceTime(double realDeltaTime);
  // Components enabled since the last pass get their first frame.
  void RunFirstFrames();
  // Whether another fixed physics step falls due in this frame; at most
  // Time::kMaxPhysicsSteps a frame, the scaled time beyond them is dropped.
  // A step that begins runs until EndPhysicsStep.
  bool BeginPhysicsStep();
  void RunPhysicsStepCalls();
  void EndPhysicsStep();
  void RunFrameCalls();
  void RunScheduled();
  void RunRoutines();
  void RunLateCalls();
  void RunInterfaceCalls();
  // Destruction last, so objects stay usable for the whole frame in which
  // they were destroyed; then stopped routines and emptied list slots go.
  void FinishFrame();

  // ---- building scenes beside the running one ------------------------------
  // What a build made, kept unplaced: its roots and its templates.
  struct StagedObjects {
    std::vector<GameObject*> roots;
    std::vector<GameObject*> templates;
  };
  // Objects made between the two take no part in the lifecycle until they
  // are placed.
  void BeginStaging() { buildingScene_ = true; }
  void EndStaging() { buildingScene_ = false; }
  const std::vector<GameObject*>& templates() const { return templates_; }
  // Deletes what was staged since, and the templates made since `templatesBefore`.
  void DiscardStaged(const std::vector<GameObject*>& templatesBefore);
  // Takes the staged roots and the templates made since `templatesBefore`
  // out of the world, unplaced; RestoreStaged puts them back to be placed.
  StagedObjects TakeStaged(const std::vector<GameObject*>& templatesBefore);
  void RestoreStaged(StagedObjects&& staged);
  void DeleteStaged(StagedObjects& staged);
  // Destroys every root that does not survive loads, as Destroy would but in
  // one pass, and deletes the old templates; destruction requests aimed at
  // them are void.
  void DestroyUnsurvivingObjects(const std::vector<GameObject*>& oldTemplates);
  // Places the staged roots in the scene: the time since level load starts
  // again, every object's flags change first, then the callbacks run in
  // scene order, so that an object waking up finds the objects after it
  // active too.
  void PlaceStaged();

 private:
  friend class GameObject;
  friend class Component;
  friend class CloneMap;
  friend class Transform;
  enum List { kPhysicsList, kFrameList, kLateList, kInterfaceList, kPendingStartList, kListCount };

  // lifecycle
  void ComponentAdded(Component& c);
  void RefreshComponent(Component& c);
  void RefreshActivation(GameObject& root);
  void RefreshActivation(const std::vector<GameObject*>& roots);
  void CollectActivationChanges(GameObject& o, bool parentActive, std::vector<GameObject*>& turnedOn,
                                std::vector<GameObject*>& turnedOff);
  void AddToList(List list, Component& c);
  void RemoveFromList(List list, Component& c);
  void CompactLists();
  template <class F> void RunList(List list, const char* callback, F&& call);
  bool RoutineReady(const RoutineWait& wait) const;
  void Resume(Routine::CoHandle top);
  [[gnu::cold]] static void LogRoutineError(const RoutineRecord& record, const std::exception_ptr& error);
  void MarkStopped(RoutineRecord& record);
  void SweepRoutines();
  void ForgetOwner(Handle owner, const RoutineRecord& record);
  static uint64_t OwnerKey(Handle owner) { return uint64_t{owner.index} << 32 | owner.generation; }
  void PlaceInScene(GameObject& root);
  void DestroyPending();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& c);
  void RunDestroyCallbacks(GameObject& object);
  void DeleteObject(GameObject& object);
  void DetachFromParent(GameObject& object);
  void CloneInto(const GameObject& from, GameObject& to, class CloneMap& map);
  bool DeliverMessage(GameObject& target, const MessageName& message, const Value& arg);
  void FindReceivers(GameObject& target, const MessageName& message);
  [[gnu::cold]] static void LogNoReceiver(const GameObject& target, const MessageName& message);
  // The components from `first` on, as the object holds them now.
  [[gnu::noinline]] bool DeliverFrom(GameObject& target, size_t first, const MessageName& message,
                                     const Value& arg);
  // Converts the argument where it does not fit the operation already.
  [[gnu::noinline]] bool DeliverConverted(GameObject& target, Component& c, const MessageInfo& info,
                                          const MessageName& message, const Value& arg);
  void* FindSubsystem(const std::type_info& type) const;

  Time time_;
  Random random_;
  int physicsStepsThisFrame_ = 0;
  bool buildingScene_ = false;
  std::vector<std::unique_ptr<GameObject>> owned_;
  std::unordered_map<const GameObject*, size_t> ownedIndex_;
  std::vector<GameObject*> roots_;
  std::vector<GameObject*> templates_;
  std::vector<GameObject*> staged_;  // roots made while a scene or copy is built

  std::vector<Component*> lists_[kListCount];
  bool listsDirty_ = false;

  struct PendingDestroy {
    Handle target;
    bool isComponent;
    double due;  // scaled time; 0 = this frame
  };
  std::vector<PendingDestroy> destroyQueue_;

  // In the order they started, each keeping its record in its own frame;
  // each also reachable from its component and its object, so that stopping
  // those touches only their own routines.
  std::vector<Routine::CoHandle> routines_;
  std::unordered_map<uint64_t, std::vector<RoutineRecord*>> routinesOf_;
  size_t stoppedRoutines_ = 0;  // marked, not yet swept
  uint64_t nextRoutineId_ = 1;
  size_t routinesBeforeFrame_ = 0;  // how many had started when the frame began
  int routinesRunning_ = 0;         // passes and starts under way: no sweep meanwhile

  struct ScheduledCall {
    uint64_t id;
    Handle owner;
    double due;
    std::function<void()> call;
  };
  std::vector<ScheduledCall> scheduled_;
  uint64_t nextScheduledId_ = 1;

  struct Subsystem {
    std::type_index type;
    void* instance;
  };
  std::vector<Subsystem> subsystems_;
};

}  // namespace platform
