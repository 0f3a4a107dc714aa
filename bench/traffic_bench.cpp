// One engine frame (1/60 s) of a city with N traffic cars, against the same
// city without them. The city is a grid of blocks with a road between each
// two; every block has a loop of road around it with kCarsPerLoop cars on it,
// so the density of cars per metre of road stays the same and the grid grows
// with N. Each car is built as a scene builds it: its root with TrafficMove, a
// WaypointMover on its loop, a kinematic body, its sensing zone and its solid
// box; its body with a renderer and the wheel spinner; two wheel groups. The
// player's car stands at the road side, watched by the main camera.
//
// Counters: frame_us (a whole frame), baseline_us (the city without traffic)
// and perCar_us ((frame - baseline) / N); braked and onScreen tell what share
// of the cars stood still and were seen at the end. Aim: a 500-car frame under 1 ms, the
// per-car cost flat in N.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/path/waypoint_mover.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"
#include "platform/vehicle/vehicle_controller.h"
#include "world/traffic_move.h"
#include "world/traffic_wheels.h"

namespace {

using platform::GameObject;
using platform::Quat;
using platform::Vec3;

constexpr double kFrame = 1.0 / 60;
// The shipped city's measures: roads 12 m wide every 60 m, blocks of 40 m.
constexpr float kPitch = 60;
constexpr float kBlock = 40;
constexpr float kRoadWidth = 12;
// Each loop keeps to the lane nearest its block, 3.5 m off the road's middle.
constexpr float kLoopHalf = kPitch / 2 - 3.5f;
constexpr int kCarsPerLoop = 8;  // one car every 26.5 m of lane
constexpr float kCarLength = 4;
constexpr float kCarWidth = 2;
constexpr float kZoneReach = 4;

class City {
 public:
  City(int cars, bool withTraffic) : side_(GridSide(cars)) {
    platform::Log::SetEcho(false);
    BuildGround();
    BuildPlayer();
    int placed = 0;
    for (int i = 0; i < side_; ++i)
      for (int j = 0; j < side_; ++j) {
        const Vec3 centre{kPitch / 2 + kPitch * static_cast<float>(i), 0, kPitch / 2 + kPitch * static_cast<float>(j)};
        BuildBlock(centre);
        const std::vector<platform::Ref<GameObject>> loop = BuildLoop(centre);
        for (int k = 0; k < kCarsPerLoop && placed < cars; ++k, ++placed)
          if (withTraffic) BuildCar(loop, k);
      }
    // First frames, and the first step that meets every initial overlap.
    for (int i = 0; i < 3; ++i) engine_.Frame(kFrame);
  }

  void Frame() { engine_.Frame(kFrame); }

  // What the traffic is doing: shares of the cars stopped and on screen.
  double BrakedShare() const {
    return Share([](const game::TrafficMove* car) { return car->braked; });
  }
  double OnScreenShare() const {
    return Share([](const game::TrafficMove* car) { return car->wheels && car->wheels->rotate; });
  }

 private:
  static int GridSide(int cars) {
    const int loops = (cars + kCarsPerLoop - 1) / kCarsPerLoop;
    return std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(loops)))));
  }
  float extent() const { return kPitch * static_cast<float>(side_); }
  template <class Holds> double Share(Holds holds) const {
    if (cars_.empty()) return 0;
    return static_cast<double>(std::count_if(cars_.begin(), cars_.end(), holds)) / static_cast<double>(cars_.size());
  }

  void BuildGround() {
    GameObject* ground = engine_.CreateObject("Ground");
    ground->transform().SetPosition({extent() / 2, -0.2f, extent() / 2});
    ground->AddComponent<platform::Renderer>()->size = {extent() + kRoadWidth, 0.2f, extent() + kRoadWidth};
    for (int i = 0; i <= side_; ++i) {
      const float at = kPitch * static_cast<float>(i);
      Road({at, -0.05f, extent() / 2}, {kRoadWidth, 0.1f, extent() + kRoadWidth});
      Road({extent() / 2, -0.05f, at}, {extent() + kRoadWidth, 0.1f, kRoadWidth});
    }
  }

  void Road(Vec3 at, Vec3 size) {
    GameObject* road = engine_.CreateObject("Road");
    road->transform().SetPosition(at);
    road->AddComponent<platform::Renderer>()->size = size;
  }

  void BuildBlock(Vec3 centre) {
    GameObject* block = engine_.CreateObject("Block");
    block->transform().SetPosition(centre + Vec3{0, 5, 0});
    block->AddComponent<platform::BoxCollider>()->size = {kBlock, 10, kBlock};
    block->AddComponent<platform::Renderer>()->size = {kBlock, 10, kBlock};
  }

  // The four corners of the loop round a block, in driving order.
  std::vector<platform::Ref<GameObject>> BuildLoop(Vec3 centre) {
    const Vec3 corners[] = {{kLoopHalf, 0, -kLoopHalf}, {kLoopHalf, 0, kLoopHalf}, {-kLoopHalf, 0, kLoopHalf},
                            {-kLoopHalf, 0, -kLoopHalf}};
    std::vector<platform::Ref<GameObject>> loop;
    for (Vec3 corner : corners) {
      GameObject* point = engine_.CreateObject("Waypoint");
      point->transform().SetPosition(centre + corner);
      loop.emplace_back(point);
    }
    return loop;
  }

  // Car k of a loop: spread evenly along it, heading for the next corner.
  void BuildCar(const std::vector<platform::Ref<GameObject>>& loop, int k) {
    const float perimeter = 8 * kLoopHalf;
    const float along = perimeter * static_cast<float>(k) / kCarsPerLoop;
    const int sideIndex = static_cast<int>(along / (2 * kLoopHalf));
    const float t = along / (2 * kLoopHalf) - static_cast<float>(sideIndex);
    const Vec3 from = loop[static_cast<size_t>((sideIndex + 3) % 4)]->transform().position();
    const Vec3 to = loop[static_cast<size_t>(sideIndex)]->transform().position();

    GameObject* root = engine_.CreateObject("Traffic");
    root->SetTag("car");
    root->transform().SetPositionAndRotation(from + (to - from) * t, Quat::LookRotation(to - from));
    cars_.push_back(root->AddComponent<game::TrafficMove>());
    auto* mover = root->AddComponent<platform::WaypointMover>();
    for (int i = 0; i < 4; ++i) mover->path.push_back(loop[static_cast<size_t>((sideIndex + i) % 4)]);
    root->AddComponent<platform::RigidBody>()->isKinematic = true;
    auto* zone = root->AddComponent<platform::BoxCollider>();
    zone->isTrigger = true;
    zone->center = {0, 0.75f, (kCarLength + kZoneReach) / 2};
    zone->size = {kCarWidth, 1.5f, kZoneReach};
    auto* solid = root->AddComponent<platform::BoxCollider>();
    solid->center = {0, 0.75f, 0};
    solid->size = {kCarWidth, 1.5f, kCarLength};

    GameObject* body = engine_.CreateObject("Body", root);
    body->AddComponent<platform::Renderer>()->size = {kCarWidth, 1.5f, kCarLength};
    auto* wheels = body->AddComponent<game::TrafficWheels>();
    GameObject* front = engine_.CreateObject("FrontWheels", body);
    front->transform().SetLocalPosition({0, 0.35f, 1.3f});
    GameObject* rear = engine_.CreateObject("RearWheels", body);
    rear->transform().SetLocalPosition({0, 0.35f, -1.3f});
    wheels->forwardWheels = front;
    wheels->rearWheels = rear;
  }

  // Parked in the middle of the first road, clear of both lanes, under the camera.
  void BuildPlayer() {
    GameObject* player = engine_.CreateObject("Player");
    player->SetTag("Player");
    player->transform().SetPosition({0, 0, kPitch / 2});
    player->AddComponent<platform::RigidBody>();
    auto* box = player->AddComponent<platform::BoxCollider>();
    box->center = {0, 0.75f, 0};
    box->size = {kCarWidth, 1.5f, kCarLength};
    player->AddComponent<platform::VehicleController>();

    GameObject* camera = engine_.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetPositionAndRotation({0, 12, kPitch / 2 - 20}, Quat::Euler(20, 30, 0));
    camera->AddComponent<platform::Camera>();
  }

  platform::Engine engine_;
  int side_;
  std::vector<game::TrafficMove*> cars_;
};

// Microseconds per frame of the city, over a fixed number of frames.
double MeasureFrame(City& city, int frames) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) city.Frame();
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / frames;
}

constexpr int kBaselineFrames = 600;

void BM_TrafficFrame(benchmark::State& state) {
  const auto cars = static_cast<int>(state.range(0));
  double baseline = 0;
  {
    City empty(cars, false);
    baseline = MeasureFrame(empty, kBaselineFrames);
  }
  City city(cars, true);
  double spent = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    city.Frame();
    spent += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  }
  const double frame = spent / static_cast<double>(state.iterations());
  state.counters["frame_us"] = frame;
  state.counters["baseline_us"] = baseline;
  state.counters["perCar_us"] = (frame - baseline) / cars;
  state.counters["braked"] = city.BrakedShare();
  state.counters["onScreen"] = city.OnScreenShare();
}

void BM_CityWithoutTraffic(benchmark::State& state) {
  City city(static_cast<int>(state.range(0)), false);
  for (auto _ : state) city.Frame();
}

BENCHMARK(BM_TrafficFrame)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CityWithoutTraffic)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
