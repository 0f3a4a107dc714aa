#include "platform/engine/engine.h"

#include <stdexcept>

#include "platform/audio/audio.h"
#include "platform/data/assets.h"
#include "platform/data/prefs_store.h"
#include "platform/engine/behaviour.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"
#include "platform/tween/tweens.h"
#include "platform/ui/input.h"
#include "platform/ui/navigation.h"
#include "platform/ui/ui.h"

namespace platform {

Engine::Engine()
    : physics_(std::make_unique<Physics>(*this)),
      input_(std::make_unique<Input>(*this)),
      audio_(std::make_unique<Audio>(*this)),
      interface_(std::make_unique<Interface>(*this, *input_)),
      navigation_(std::make_unique<Navigation>(*interface_, *input_)),
      rendering_(std::make_unique<Rendering>(*this)),
      assets_(std::make_unique<Assets>(*this)),
      tweens_(std::make_unique<Tweens>(*this)) {
  ProvideSubsystem(*physics_);
  ProvideSubsystem(*input_);
  ProvideSubsystem(*audio_);
  ProvideSubsystem(*interface_);
  ProvideSubsystem(*navigation_);
  ProvideSubsystem(*rendering_);
  ProvideSubsystem(*assets_);
  ProvideSubsystem(*tweens_);
}

// The objects go before the subsystems their components may still reach.
Engine::~Engine() { TearDown(); }

Engine& Behaviour::engine() const { return static_cast<Engine&>(world()); }

// ---- the frame ---------------------------------------------------------------

void Engine::SetCovered(bool covered) {
  time().SetHeld(covered);
  audio_->SetHeld(covered);
}

void Engine::Frame(double realDeltaTime) {
  MakeCurrent();
  audio_->Advance(AdvanceTime(realDeltaTime));

  // Components enabled since the last frame get their first frame before
  // anything else of theirs runs.
  RunFirstFrames();
  while (BeginPhysicsStep()) {
    RunPhysicsStepCalls();
    physics_->Step(time().fixedDeltaTime());
    EndPhysicsStep();
  }

  // Presses reach their widgets before the every-frame calls read the controls.
  interface_->ProcessPointerEvents();
  navigation_->Update();
  RunFirstFrames();

  RunFrameCalls();
  RunScheduled();
  RunRoutines();
  // Tweens move after the frame's code and routines have started or paused
  // them, and before the late calls, which then see this frame's rectangles.
  tweens_->Update();
  RunLateCalls();

  rendering_->UpdateVisibility();
  RunInterfaceCalls();

  // A load asked for during the frame happens at its end.
  LoadPendingScene();
  FinishFrame();
  input_->EndFrame();
  // A store that runs from memory keeps trying its file, also while nothing is written.
  PrefsStore::Current().TryTheFileAgain();
}

// ---- scenes ------------------------------------------------------------------

void Engine::RegisterScene(std::string name, SceneBuilder builder) { sceneBuilders_[std::move(name)] = std::move(builder); }

bool Engine::HasScene(std::string_view name) const { return sceneBuilders_.find(name) != sceneBuilders_.end(); }

void Engine::LoadScene(std::string name) { pendingScene_ = std::move(name); }

void Engine::LoadPendingScene() {
  if (pendingScene_.empty()) return;
  std::string name = std::exchange(pendingScene_, {});
  try {
    LoadSceneNow(name);
  } catch (const std::exception& e) {
    Log::Error("scene '" + name + "' could not be loaded: " + e.what());
  }
}

const SceneBuilder& Engine::SceneBuilderOf(const std::string& name) const {
  auto it = sceneBuilders_.find(name);
  if (it == sceneBuilders_.end()) throw std::invalid_argument("no scene named '" + name + "'");
  return it->second;
}

void Engine::LoadSceneNow(const std::string& name) {
  const SceneBuilder& builder = SceneBuilderOf(name);

  // Build the new scene first, outside the running one: if it fails, the old
  // scene goes on untouched and nothing of the new one ever ran.
  const std::vector<GameObject*> oldTemplates = templates();
  if (prebuilt_ && prebuilt_->name == name) {
    RestoreStaged(std::move(prebuilt_->objects));
    prebuilt_.reset();
  } else {
    DiscardPrebuilt();
    BuildStaged(builder, oldTemplates);
  }

  DestroyUnsurvivingObjects(oldTemplates);
  sceneName_ = name;
  PlaceStaged();
}

void Engine::PrebuildScene(const std::string& name) {
  const SceneBuilder& builder = SceneBuilderOf(name);
  DiscardPrebuilt();
  const std::vector<GameObject*> templatesBefore = templates();
  BuildStaged(builder, templatesBefore);
  // The build's templates wait beside it, so that the scene running now
  // neither finds them nor takes them away when it is replaced.
  prebuilt_ = PrebuiltScene{name, TakeStaged(templatesBefore)};
}

void Engine::DiscardPrebuilt() {
  if (!prebuilt_) return;
  DeleteStaged(prebuilt_->objects);
  prebuilt_.reset();
}

void Engine::BuildStaged(const SceneBuilder& builder, const std::vector<GameObject*>& templatesBefore) {
  BeginStaging();
  try {
    builder(*this);
  } catch (...) {
    DiscardStaged(templatesBefore);
    throw;
  }
  EndStaging();
}

void Engine::DryBuild(const SceneBuilder& builder) {
  const std::vector<GameObject*> templatesBefore = templates();
  BuildStaged(builder, templatesBefore);
  DiscardStaged(templatesBefore);
}

}  // namespace platform
