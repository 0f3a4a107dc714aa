/*
 * Writes a small car scene as JSON, loads it through the engine and checks that the values given
 * there reach the vehicle components' members. The types are registered first, because the scene
 * and the lookups at the end both go by type name. Objects are then fetched by path and their
 * members compared with the numbers in the JSON. The last part leaves the scene alone and asks the
 * type registry about fields and messages from two tables.
 */
#include "platform/vehicle/vehicle_types.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/engine_types.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/engine/scene_file.h"
#include "platform/vehicle/vehicle_button_control.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_wheel_control.h"
#include "support/scratch_dir.h"

namespace {

using platform::ArgKind;
using platform::Engine;
using platform::FindType;
using platform::GameObject;
using platform::VehicleController;

// The names scene files and scenario scripts use, loaded through a scene file.
TEST(VehicleTypes, LoadFromSceneFilesByTheirNames) {
  platform::Log::SetEcho(false);
  platform::RegisterEngineTypes();
  platform::RegisterVehicleTypes();
  testing_support::ScratchDir scratch;
  const auto file = scratch / "car.json";
  // The unnamed stream closes at the end of this statement, so the whole text is on disk before
  // the scene builder opens the file.
  std::ofstream(file) << R"({
    "objects": [
      { "name": "Car", "components": [
        { "type": "RigidBody", "mass": 1200 },
        { "type": "VehicleController", "TopSpeedKmh": 90, "acceleration": 4, "steerDegrees": 30,
          "gasInput": 0.5, "brakeInput": 0, "steerInput": -0.25, "handbrakeInput": 0, "boostInput": 1,
          "readUserInput": false, "highBeam": true, "indicatorState": "Left", "deformation": true } ] },
      { "name": "Camera", "tag": "MainCamera", "components": [
        { "type": "Camera" }, { "type": "VehicleCamera", "target": "/Car", "distance": 8, "mode": 2 } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Gas", "rect": [500, -250, 140, 180], "components": [
          { "type": "VehicleButtonControl", "rampUp": 5, "rampDown": 3 } ] },
        { "name": "Wheel", "rect": [-450, -200, 300, 300], "components": [ { "type": "VehicleWheelControl" } ] } ] }
    ] })";
  Engine engine;
  // The builder runs when the scene is loaded, not here, and holds `file` by reference, so `file`
  // has to outlive every load.
  engine.RegisterScene("car", [&](Engine& e) { platform::BuildSceneFromFile(e, file, "scenes/car.json"); });
  engine.LoadSceneNow("car");

  GameObject* car = engine.FindByPath("/Car");
  auto* controller = car->GetComponent<VehicleController>();
  EXPECT_EQ(controller->TopSpeedKmh, 90);
  EXPECT_EQ(controller->acceleration, 4);
  EXPECT_EQ(controller->steerDegrees, 30);
  // 0.5 and -0.25 are exact in binary, so plain equality needs no tolerance.
  EXPECT_EQ(controller->gasInput, 0.5f);
  EXPECT_EQ(controller->steerInput, -0.25f);
  EXPECT_FALSE(controller->readUserInput);
  EXPECT_TRUE(controller->highBeam);
  EXPECT_EQ(controller->indicatorState, platform::VehicleIndicatorState::Left);
  EXPECT_TRUE(controller->deformation);
  // One frame runs before the controller is asked for its body. The check compares pointers: a
  // second RigidBody made by the controller would fail it.
  engine.Frame(0.02);
  EXPECT_EQ(controller->body(), car->GetComponent<platform::RigidBody>()) << "the scene's body is used";

  auto* camera = engine.FindByPath("/Camera")->GetComponent<platform::VehicleCamera>();
  // The JSON gives the target as the path "/Car"; it must have become a reference to that very
  // object.
  EXPECT_EQ(camera->target.get(), car);
  EXPECT_EQ(camera->distance, 8);
  EXPECT_EQ(camera->mode, 2);
  auto* gas = engine.FindByPath("/Canvas/Gas")->GetComponent<platform::VehicleButtonControl>();
  EXPECT_EQ(gas->rampUp, 5);
  EXPECT_EQ(gas->rampDown, 3);
  // The scene sets nothing on the wheel, so finding the component is the whole check.
  EXPECT_NE(engine.FindByPath("/Canvas/Wheel")->GetComponent<platform::VehicleWheelControl>(), nullptr);

  // Fields that can be looked up by name but must not count as settings, unlike the members the
  // scene fills in above.
  const struct {
    const char* type;
    const char* field;
  } readables[] = {
      {"VehicleController", "speedKmh"},  {"VehicleController", "damageAmount"}, {"VehicleButtonControl", "input"},
      {"VehicleButtonControl", "pressed"}, {"VehicleWheelControl", "input"},
      {"VehicleController", "engineRpm"}, {"VehicleController", "deformationOn"},
      {"VehicleController", "deformMeshCount"},
  };
  for (const auto& r : readables) {
    SCOPED_TRACE(std::string(r.type) + "." + r.field);
    const platform::FieldInfo* field = FindType(r.type)->FindField(r.field);
    // ASSERT ends the test here because the next line dereferences the pointer; the trace names
    // the row, such as VehicleController.speedKmh.
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->isSetting);
  }
  // The argument kind matters as much as the name: SetDeformMeshesLength must take an Int, while
  // SetDeformation takes nothing.
  const struct {
    const char* type;
    const char* message;
    ArgKind arg;
  } messages[] = {
      {"VehicleController", "ReadUserInput", ArgKind::Bool},
      {"VehicleController", "SetDeformMeshesLength", ArgKind::Int},
      {"VehicleController", "SetDeformMeshes", ArgKind::Object},
      {"VehicleController", "ResetDeformMeshes", ArgKind::None},
      {"VehicleController", "SetDeformation", ArgKind::None},
      {"VehicleWheelControl", "SetWheelInput", ArgKind::Float},
      {"VehicleCamera", "SwitchTo", ArgKind::Int},
      {"VehicleCamera", "SetTarget", ArgKind::Object},
      {"VehicleCamera", "ChangeCamera", ArgKind::None},
  };
  for (const auto& m : messages) {
    SCOPED_TRACE(std::string(m.type) + "." + m.message);
    const platform::MessageInfo* info = FindType(m.type)->FindMessage(std::string_view(m.message));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->arg, m.arg);
  }
}

}  // namespace
