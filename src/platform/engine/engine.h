#pragma once
// The engine: a world (platform/core/world.h) with its subsystems (physics,
// input, audio, interface, rendering, assets, tweens), the frame and the
// scenes.
//
// One frame, Engine::Frame(realDt), runs these phases in order:
//  1. time advances;
//  2. pending first-frame calls (components enabled since the last frame);
//  3. physics steps at the fixed scaled step, each followed by its trigger
//     and collision events; at most Time::kMaxPhysicsSteps a frame, the
//     scaled time beyond them is dropped (time.h);
//  4. pointer events queued since the last frame reach their widgets, then
//     the gamepad's moves of the focus (navigation.h);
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
// 14. per-frame input (keys down/up) is cleared;
// 15. a preference store running from memory tries its file again
//     (prefs_store.h; at most once a second).
// Each call list is walked by index up to its length at the start of the
// pass: a component added during a pass starts next frame, one removed during
// a pass is skipped.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/world.h"

namespace platform {

class Physics;
class Input;
class Audio;
class Interface;
class Rendering;
class Assets;
class Tweens;
class Navigation;
class Engine;

// Builds a scene's objects. Objects made while a scene is built take no part
// in the lifecycle until the whole scene is placed; a builder that throws
// leaves nothing behind.
using SceneBuilder = std::function<void(Engine&)>;

class Engine : public World {
 public:
  Engine();
  ~Engine();

  // The engine most recently made and still alive (one per process in the game).
  static Engine* Current() { return static_cast<Engine*>(World::Current()); }

  // ---- frame -------------------------------------------------------------
  void Frame(double realDeltaTime);
  // Quitting ends the main loop of whoever drives the frames.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Something outside the game covers it (a full-screen advert): its time is
  // held at the freeze and its sound paused until it is uncovered, when both
  // are as the game left them (time.h, audio.h). Whoever drives the frames
  // says so before each frame.
  void SetCovered(bool covered);
  bool covered() const { return time().held(); }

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
  Navigation& navigation() { return *navigation_; }
  Rendering& rendering() { return *rendering_; }
  Assets& assets() { return *assets_; }
  Tweens& tweens() { return *tweens_; }

 private:
  // Runs a builder with what it makes staged; one that throws leaves nothing.
  void BuildStaged(const SceneBuilder& builder, const std::vector<GameObject*>& templatesBefore);
  const SceneBuilder& SceneBuilderOf(const std::string& name) const;
  void DiscardPrebuilt();
  void LoadPendingScene();

  bool quitRequested_ = false;
  std::map<std::string, SceneBuilder, std::less<>> sceneBuilders_;
  std::string sceneName_;
  std::string pendingScene_;
  struct PrebuiltScene {
    std::string name;
    StagedObjects objects;
  };
  std::optional<PrebuiltScene> prebuilt_;

  std::unique_ptr<Physics> physics_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<Interface> interface_;
  std::unique_ptr<Navigation> navigation_;
  std::unique_ptr<Rendering> rendering_;
  std::unique_ptr<Assets> assets_;
  std::unique_ptr<Tweens> tweens_;
};

}  // namespace platform
