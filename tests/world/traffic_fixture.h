#pragma once
// A small town for traffic tests: a ground, traffic cars built as the scene
// builds them, the player's car and traffic lights. Roads run along +x, one
// lane per z; a car faces +x and drives to a waypoint far down its lane, so
// positions along x tell how far it got. Frames run at a fixed 1/60 s.
//
// A traffic car: root tagged "car" with TrafficMove, WaypointMover, a
// kinematic RigidBody, its sensing zone (a trigger box reaching kZoneReach m
// ahead of its front) and its solid box (kCarLength long); first child
// "Body" with a Renderer and TrafficWheels; under it the two wheel groups.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/path/waypoint_mover.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"
#include "world/svetofor.h"
#include "world/traffic_move.h"
#include "world/traffic_wheels.h"

namespace traffic_testing {

using platform::GameObject;
using platform::Vec3;

constexpr float kCarLength = 4;
constexpr float kCarWidth = 2;
constexpr float kZoneReach = 4;

struct TrafficCar {
  GameObject* root = nullptr;
  game::TrafficMove* move = nullptr;
  platform::WaypointMover* mover = nullptr;
  platform::BoxCollider* zone = nullptr;
  GameObject* body = nullptr;
  platform::Renderer* renderer = nullptr;
  game::TrafficWheels* wheels = nullptr;
  GameObject* frontWheels = nullptr;
  GameObject* rearWheels = nullptr;

  float x() const { return root->transform().position().x; }
  bool braked() const { return move->braked; }
  bool paused() const { return mover->paused(); }
  float speed() const { return mover->speed; }
};

class TrafficWorld : public ::testing::Test {
 public:
  static constexpr double kDt = 1.0 / 60;
  static constexpr float kFrozen = 1e-9f;
  static constexpr float kRoadEnd = 2000;

  TrafficWorld() {
    GameObject* ground = engine.CreateObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<platform::BoxCollider>()->size = {4000, 1, 4000};
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  void Seconds(double s) { Frames(static_cast<int>(s / kDt + 0.5)); }

  enum class Facing { Up, Down };  // +x, -x

  // A traffic car centred at x in lane z, facing +x (or -x), that drives at
  // `speed` to the end of its lane.
  TrafficCar Car(const std::string& name, float x, float z = 0, float speed = 5, Facing facing = Facing::Up) {
    TrafficCar car;
    car.root = engine.CreateObject(name);
    car.root->SetTag("car");
    const bool up = facing == Facing::Up;
    car.root->transform().SetPositionAndRotation({x, 0, z}, platform::Quat::Euler(0, up ? 90 : -90, 0));
    GameObject* end = engine.CreateObject(name + " road end");
    end->transform().SetPosition({up ? kRoadEnd : -kRoadEnd, 0, z});
    car.move = car.root->AddComponent<game::TrafficMove>();
    car.mover = car.root->AddComponent<platform::WaypointMover>();
    car.mover->path.emplace_back(end);
    car.mover->loop = false;
    car.mover->speed = speed;
    car.root->AddComponent<platform::RigidBody>()->isKinematic = true;
    car.zone = car.root->AddComponent<platform::BoxCollider>();
    car.zone->isTrigger = true;
    car.zone->center = {0, 0.75f, (kCarLength + kZoneReach) / 2};
    car.zone->size = {kCarWidth, 1.5f, kZoneReach};
    auto* solid = car.root->AddComponent<platform::BoxCollider>();
    solid->center = {0, 0.75f, 0};
    solid->size = {kCarWidth, 1.5f, kCarLength};

    car.body = engine.CreateObject("Body", car.root);
    car.renderer = car.body->AddComponent<platform::Renderer>();
    car.renderer->size = {kCarWidth, 1.5f, kCarLength};
    car.wheels = car.body->AddComponent<game::TrafficWheels>();
    car.frontWheels = engine.CreateObject("FrontWheels", car.body);
    car.rearWheels = engine.CreateObject("RearWheels", car.body);
    car.wheels->forwardWheels = car.frontWheels;
    car.wheels->rearWheels = car.rearWheels;
    return car;
  }

  // The player's car, standing across lane z with its rear at x.
  GameObject* Player(float rearX, float z = 0, const std::string& name = "Player") {
    GameObject* player = engine.CreateObject(name);
    player->SetTag("Player");
    player->transform().SetPosition({rearX + kCarLength / 2, 0, z});
    player->AddComponent<platform::RigidBody>();
    auto* box = player->AddComponent<platform::BoxCollider>();
    box->center = {0, 0.75f, 0};
    box->size = {kCarLength, 1.5f, kCarWidth};
    return player;
  }

  // A standing traffic light: a solid post.
  GameObject* Light(Vec3 at) {
    GameObject* light = engine.CreateObject("Light");
    light->transform().SetPosition(at);
    light->AddComponent<platform::BoxCollider>()->size = {0.4f, 3, 0.4f};
    light->AddComponent<game::svetofor>();
    return light;
  }

  // Where the car stands once its zone has just reached something whose rear is at x.
  static float StopsBefore(float x) { return x - kCarLength / 2 - kZoneReach; }

  platform::Engine engine;
};

}  // namespace traffic_testing
