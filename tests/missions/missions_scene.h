#pragma once
// The mission scene of the scene tests (main object, HUD, three cars, start
// point, arrow) with what the missions add: a panel and a status line per
// mission on the HUD, a navigation arrow that turns, a main camera that
// follows cars, and builders for points with trigger cubes. The player's car
// is cars[0]; it drives by being put somewhere and letting physics see it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "message_log.h"
#include "missions/check_cube.h"
#include "missions/missions_controller.h"
#include "missions/navigator.h"
#include "missions/rotate.h"
#include "missions/translating_panel.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scenes/mission_scene_fixture.h"

namespace missions_testing {

using platform::GameObject;
using platform::Vec3;

class MissionsScene : public mission_testing::MissionScene {
 public:
  static constexpr int kMissions = 5;

  // The scene of the scene tests, then the missions' part of it.
  void BuildMissionScene() {
    Build();
    car = cars[0];
    car->AddComponent<platform::VehicleController>();
    navigator->AddComponent<game::Navigator>();
    navigator->SetActive(false);
    camera = engine.CreateObject("MainCamera");
    camera->SetTag("MainCamera");
    camera->AddComponent<platform::Camera>();
    followCamera = camera->AddComponent<platform::VehicleCamera>();
    timerPanel = panelTimer->AddComponent<game::TranslatingPanel>();
    for (int i = 0; i < kMissions; ++i) {
      GameObject* panel = Widget("Mission" + std::to_string(i + 1), false);
      panel->AddComponent<game::TranslatingPanel>()->movingImmediatly = true;
      GameObject* status = Label("Status", panel);
      missionPanels.push_back(panel);
      gui->missionGui.push_back(panel);
      gui->missionStatus.push_back(status->GetComponent<platform::Text>());
    }
    Frames(1);
  }

  // A point with its spinner and a trigger cube (always in view) as its first child.
  GameObject* Point(const std::string& name, GameObject* parent, Vec3 at, const std::string& tag = "Untagged") {
    GameObject* point = engine.CreateObject(name, parent);
    point->SetTag(tag);
    point->transform().SetPosition(at);
    point->AddComponent<game::Rotate>();
    GameObject* cubeObject = engine.CreateObject("Cube", point);
    cubeObject->AddComponent<platform::Renderer>()->visibility = platform::VisibilityMode::Always;
    auto* box = cubeObject->AddComponent<platform::BoxCollider>();
    box->isTrigger = true;
    box->size = {3, 3, 3};
    cubeObject->AddComponent<game::CheckCube>();
    return point;
  }
  static game::CheckCube* CubeOf(GameObject* point) { return point->children().front()->GetComponent<game::CheckCube>(); }

  void DriveTo(GameObject* body, Vec3 at) {
    body->transform().SetPosition(at);
    Frames(2);
  }
  void DriveTo(Vec3 at) { DriveTo(car, at); }
  void DriveTo(GameObject* place) { DriveTo(car, place->transform().position()); }
  void Away() { DriveTo(Vec3{-500, 0, -500}); }
  void Seconds(double s) { Frames(static_cast<int>(s / kDt + 0.5)); }
  std::string Status(int mission) const { return gui->missionStatus[static_cast<size_t>(mission - 1)]->text; }

  GameObject* car = nullptr;
  GameObject* camera = nullptr;
  platform::VehicleCamera* followCamera = nullptr;
  game::TranslatingPanel* timerPanel = nullptr;
  std::vector<GameObject*> missionPanels;
};

}  // namespace missions_testing
