#pragma once
// The engine: scene objects, the frame, time, scenes and the subsystems
// (physics, input, audio, interface, rendering, assets).
//
// One frame, Engine::Frame(realDt), runs these phases in order:
//  1. time advances;
//  2. pending first-frame calls (components enabled since the last frame);
//  3. physics steps at the fixed scaled step, each followed by its trigger
//     and collision events; at most Time::kMaxPhysicsSteps a frame, the
//     scaled time beyond them is dropped (time.h);
//  4. pointer events queued since the last frame reach their widgets;
//  5. first-frame calls of components enabled during 3 and 4;
//  6. every-frame calls;
//  7. scheduled calls that fell due (scaled time);
//  8. waiting routines;
//  9. tweens advance;
// 10. late calls;
// 11. renderer visibility, then the interface pass;
// 12. a requested scene load (so a load asked for during a frame happens at
//     its end);
// 13. destruction of everything whose destruction was requested, last, so
//     that objects stay usable for the whole frame in which they were destroyed;
// 14. per-frame input (keys down/up) is cleared.
// Each call list is walked by index up to its length at the start of the
// pass: a component added during a pass starts next frame, one removed during
// a pass is skipped.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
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

class Physics;
class Input;
class Audio;
class Interface;
class Rendering;
class Assets;
class Tweens;

enum class MessageMode { NoReceiverRequired, ReceiverExpected };

// Builds a scene's objects. Objects made while a scene is built take no part
// in the lifecycle until the whole scene is placed; a builder that throws
// leaves nothing behind.
using SceneBuilder = std::function<void(Engine&)>;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine most recently made and still alive (one per process in the game).
  static Engine* Current();

  // ---- frame -------------------------------------------------------------
  void Frame(double realDeltaTime);
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  // Every source of chance draws from this one generator (see random.h).
  Random& random() { return random_; }
  // Quitting ends the main loop of whoever drives the frames.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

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

  // ---- scenes ------------------------------------------------------------
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  // Deferred to the end of the current frame.
  void LoadScene(std::string name);
  // Now: builds the new scene (throwing, with the old scene untouched, when it
  // fails), destroys everything that does not survive loads, then places it.
  void LoadSceneNow(const std::string& name);
  // Builds a scene and throws it away unplaced: nothing of it ever runs.
  void DryBuild(const SceneBuilder& builder);
  // Builds a scene now and keeps it unplaced: the next LoadSceneNow of that
  // name places this build instead of building again; a load of another
  // scene throws it away. Meant for a run's first scene, built while the
  // run's inputs are checked, before anything runs. Throws as LoadSceneNow
  // does, keeping nothing.
  void PrebuildScene(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  bool sceneLoadPending() const { return !pendingScene_.empty(); }

  // ---- subsystems --------------------------------------------------------
  Physics& physics() { return *physics_; }
  Input& input() { return *input_; }
  Audio& audio() { return *audio_; }
  Interface& ui() { return *interface_; }
  Rendering& rendering() { return *rendering_; }
  Assets& assets() { return *assets_; }
  Tweens& tweens() { return *tweens_; }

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
  void RunPendingFirstFrames();
  template <class F> void RunList(List list, const char* callback, F&& call);
  void RunScheduled();
  void RunRoutines();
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
  void DiscardBuild(const std::vector<GameObject*>& templatesBefore);
  void DestroyOldScene();
  // Runs a builder with what it makes staged; one that throws leaves nothing.
  void BuildStaged(const SceneBuilder& builder, const std::vector<GameObject*>& templatesBefore);
  const SceneBuilder& SceneBuilderOf(const std::string& name) const;
  void DiscardPrebuilt();

  Time time_;
  Random random_;
  bool quitRequested_ = false;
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

  std::map<std::string, SceneBuilder, std::less<>> sceneBuilders_;
  std::string sceneName_;
  std::string pendingScene_;
  struct PrebuiltScene {
    std::string name;
    std::vector<GameObject*> roots;
    std::vector<GameObject*> templates;
  };
  std::optional<PrebuiltScene> prebuilt_;

  std::unique_ptr<Physics> physics_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<Interface> interface_;
  std::unique_ptr<Rendering> rendering_;
  std::unique_ptr<Assets> assets_;
  std::unique_ptr<Tweens> tweens_;
};

}  // namespace platform
