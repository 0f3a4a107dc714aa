/*
 * Small helpers that let mission code reach the scene's HUD, arrow, car and trigger cubes without
 * checking for them first. Each call finds its components afresh on the objects it is given and
 * does nothing where an object, list entry or component is absent. HUD calls go from the GUI
 * controller through an indexed list to a text or sliding panel. Point calls build on each other:
 * RestorePoints opens the children, and opening one switches it on and then re-arms its cube.
 */
#include "missions/mission_support.h"

#include <vector>

#include "missions/check_cube.h"
#include "missions/navigator.h"
#include "missions/translating_panel.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"
#include "platform/ui/ui.h"
#include "scenes/game_controller.h"
#include "scenes/gui_controller.h"
#include "platform/engine/engine.h"

namespace game {

void FindSceneControllers(platform::Engine& engine, platform::Ref<GameController>& gameCtrl,
                          platform::Ref<GUIController>& guiCtrl) {
  platform::GameObject* main = engine.FindWithTag("MAIN");
  gameCtrl = main ? main->GetComponent<GameController>() : nullptr;
  guiCtrl = main ? main->GetComponent<GUIController>() : nullptr;
}

std::string CountText(int reached, size_t total) { return std::to_string(reached) + " /" + std::to_string(total); }

void SetMissionStatus(GUIController* gui, size_t index, const std::string& text) {
  // Checking the index against the list also covers an empty list, so a HUD with fewer lines than
  // missions is left untouched.
  if (!gui || index >= gui->missionStatus.size()) return;
  if (platform::Text* status = gui->missionStatus[index].get()) status->text = text;
}

void SlidePanel(platform::GameObject* panel, bool show) {
  if (!panel) return;
  if (auto* sliding = panel->GetComponentInChildren<TranslatingPanel>(true)) sliding->Show(show);
}

void SlideMissionPanel(GUIController* gui, size_t index, bool show) {
  if (gui && index < gui->missionGui.size()) SlidePanel(gui->missionGui[index].get(), show);
}

void SlideTimerPanel(GUIController* gui, bool show) {
  if (gui) SlidePanel(gui->panelTimer.get(), show);
}

void PointNavigator(GameController* game, platform::GameObject* goal) {
  platform::GameObject* arrow = game ? game->navigator.get() : nullptr;
  if (!arrow) return;
  // The arrow is switched on before aiming, and stays on even when it has no Navigator to aim.
  arrow->SetActive(true);
  AimNavigator(game, goal);
}

void AimNavigator(GameController* game, platform::GameObject* goal) {
  platform::GameObject* arrow = game ? game->navigator.get() : nullptr;
  if (auto* navigator = arrow ? arrow->GetComponent<Navigator>() : nullptr) navigator->SetTarget(goal);
}

void StopCar(platform::GameObject* car) {
  auto* body = car ? car->GetComponent<platform::RigidBody>() : nullptr;
  if (!body) return;
  // Both velocities are cleared, since zeroing the linear one alone would leave the car spinning
  // on the spot.
  body->velocity = platform::Vec3::Zero();
  body->angularVelocity = platform::Vec3::Zero();
}

void RestoreMissionPoint(platform::GameObject* missionIcon) {
  if (!missionIcon) return;
  missionIcon->SetActive(true);
  if (auto* cube = missionIcon->GetComponentInChildren<CheckCube>(true)) cube->Restore();
}

void RearmPoint(platform::GameObject* point) {
  if (!point || point->children().empty()) return;
  // Only the first child itself is examined, so a cube placed second or nested deeper is not
  // re-armed.
  platform::GameObject* cubeObject = point->children().front();
  if (auto* renderer = cubeObject->GetComponent<platform::Renderer>()) renderer->SetEnabled(true);
  if (auto* cube = cubeObject->GetComponent<CheckCube>()) cube->Restore();
}

void OpenPoint(platform::GameObject* point) {
  if (!point) return;
  point->SetActive(true);
  RearmPoint(point);
}

void RestorePoints(platform::GameObject& missionObject) {
  // The loop walks a copy of the child list, so code that runs on switching a child on may change
  // the real list without upsetting the iteration.
  for (platform::GameObject* child : std::vector<platform::GameObject*>(missionObject.children())) OpenPoint(child);
}

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace game
