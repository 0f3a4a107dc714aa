#pragma once
// What the story missions share: the scene controller and HUD on the object
// tagged "MAIN", the HUD's per-mission status lines and panels, the sliding
// timer panel, the navigation arrow and the re-arming of their points.

#include <cstddef>
#include <string>

#include "platform/engine/engine.h"

namespace game {

class GameController;
class GUIController;

// The GameController and GUIController on the object tagged "MAIN"; empty
// references when there is no such object.
void FindSceneControllers(platform::Engine& engine, platform::Ref<GameController>& gameCtrl,
                          platform::Ref<GUIController>& guiCtrl);

// "3 /5": the count reached, " /" and the total.
std::string CountText(int reached, size_t total);
void SetMissionStatus(GUIController* gui, size_t index, const std::string& text);

// Slides the TranslatingPanel found on the object or its children.
void SlidePanel(platform::GameObject* panel, bool show);
void SlideMissionPanel(GUIController* gui, size_t index, bool show);
void SlideTimerPanel(GUIController* gui, bool show);

// Switches the scene's navigation arrow on and aims it at the goal.
void PointNavigator(GameController* game, platform::GameObject* goal);
// Aims the arrow at a new goal, whether it is on or not.
void AimNavigator(GameController* game, platform::GameObject* goal);

// Takes all motion out of the car's body; it stays under physics.
void StopCar(platform::GameObject* car);

// A mission point coming back after a mission: switched on, and the cube
// found on it or its children re-armed.
void RestoreMissionPoint(platform::GameObject* missionIcon);
// A point whose first child is its cube: the cube's renderer switched on and
// its re-arming started.
void RearmPoint(platform::GameObject* point);
// A point switched on and re-armed: a cube fired in an earlier attempt
// answers again 1 s later. An inactive cube starts no re-arming, so a point
// is re-armed each time it is switched on, never while it is off.
void OpenPoint(platform::GameObject* point);
// Every direct child of a mission object switched on, and each that is a
// point (it has children) re-armed.
void RestorePoints(platform::GameObject& missionObject);

void SetActive(const platform::Ref<platform::GameObject>& object, bool active);

}  // namespace game
