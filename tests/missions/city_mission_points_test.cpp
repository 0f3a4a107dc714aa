// The five mission points of the shipped city stand at the kerb: a car
// driving along any lane of any road passes them all by, each one opens its
// own briefing when the car drives onto it, and none is so near a building
// that the car would touch the wall on its way in. Points and roads are read
// from the scene file, and the drives run through the headless runner.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "headless.h"
#include "support/scratch_dir.h"

namespace {

using Json = nlohmann::json;

const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";

constexpr int kPoints = 5;
constexpr float kLaneOffset = 3;      // lanes run this far either side of a road's centre line
constexpr float kStep = 2;            // well under the 3 m cube plus the car's length
constexpr float kCubeReach = 2.13f;   // half the cube's side, turned by its spin: 1.5 * sqrt(2)

struct Box {
  float x, z, sizeX, sizeZ;
};

Json City() {
  std::ifstream in(kContent / "scenes" / "city.json");
  return Json::parse(in);
}

const Json& Named(const Json& list, const std::string& name) {
  for (const Json& item : list)
    if (item.value("name", "") == name) return item;
  throw std::runtime_error("no " + name);
}

const Json& Component(const Json& object, const std::string& type) {
  for (const Json& component : object["components"])
    if (component.value("type", "") == type) return component;
  throw std::runtime_error("no " + type + " on " + object.value("name", ""));
}

// The boxes of the objects under /City/GROUP, sized by their COMPONENT's size.
std::vector<Box> BoxesUnder(const Json& city, const std::string& group, const std::string& component) {
  std::vector<Box> boxes;
  for (const Json& object : Named(Named(city["objects"], "City")["children"], group)["children"]) {
    const Json& size = Component(object, component)["size"];
    boxes.push_back({object["position"][0], object["position"][2], size[0], size[2]});
  }
  return boxes;
}

std::vector<Box> Roads(const Json& city) { return BoxesUnder(city, "Roads", "Renderer"); }
std::vector<Box> Buildings(const Json& city) { return BoxesUnder(city, "Buildings", "BoxCollider"); }

std::vector<Box> Points(const Json& city) {
  std::vector<Box> points;
  const Json& missions = Named(city["objects"], "Missions")["children"];
  for (int k = 1; k <= kPoints; ++k) {
    const Json& point = Named(missions, "Point" + std::to_string(k));
    points.push_back({point["position"][0], point["position"][2], 2 * kCubeReach, 2 * kCubeReach});
  }
  return points;
}

std::string Move(float x, float z) {
  std::ostringstream step;
  step << "move /Cars/Car0 " << x << " 0 " << z << "\nframes 2\n";
  return step.str();
}

// A run of the shipped content; the runner's exit code, with what it said.
int RunCity(const std::string& script, std::string& said) {
  testing_support::ScratchDir dir;
  std::ofstream(dir.path() / "script.txt") << script;
  runner::RunOptions options;
  options.content = kContent;
  options.prefs = dir.path() / "prefs.db";
  options.script = dir.path() / "script.txt";
  options.seed = 1;
  std::ostringstream out, err;
  const int code = runner::RunHeadless(options, out, err);
  said = out.str() + err.str();
  return code;
}

TEST(CityMissionPoints, DrivingAlongEveryLaneOfEveryRoadOpensNoPoint) {
  // The traffic is parked out of the way: its cars would shove the car out of its lane.
  std::string script = "scene city\nactive /Traffic no\n";
  for (const Box& road : Roads(City())) {
    const bool northSouth = road.sizeZ > road.sizeX;
    const float length = northSouth ? road.sizeZ : road.sizeX;
    // Heading along the road, as a car driving it does.
    script += std::string("set /Cars/Car0#Transform.eulerAngles ") + (northSouth ? "[0, 0, 0]" : "[0, 90, 0]") + "\n";
    for (float lane : {-kLaneOffset, kLaneOffset})
      for (float along = -length / 2; along <= length / 2; along += kStep)
        script += northSouth ? Move(road.x + lane, road.z + along) : Move(road.x + along, road.z + lane);
    script += "expect inactive /Canvas/Briefing\nexpect field /Missions#MissionsController.curLevel == 0\n";
  }
  std::string said;
  EXPECT_EQ(RunCity(script, said), 0) << said;
}

TEST(CityMissionPoints, EachPointOpensItsOwnBriefing) {
  std::string script = "scene city\n";
  int k = 1;
  for (const Box& point : Points(City())) {
    script += Move(point.x, point.z);
    script += "expect active /Canvas/Briefing\n";
    script += "expect field /Missions#MissionsController.curLevel == " + std::to_string(k++) + "\n";
    script += "click /Canvas/Briefing/BtnCancel\n" + Move(10, 20);
  }
  std::string said;
  EXPECT_EQ(RunCity(script, said), 0) << said;
}

TEST(CityMissionPoints, NoPointStandsInOrAgainstABuilding) {
  const Json city = City();
  for (const Box& point : Points(city))
    for (const Box& block : Buildings(city)) {
      const bool apartX = std::abs(point.x - block.x) >= (point.sizeX + block.sizeX) / 2;
      const bool apartZ = std::abs(point.z - block.z) >= (point.sizeZ + block.sizeZ) / 2;
      EXPECT_TRUE(apartX || apartZ) << "point at " << point.x << ", " << point.z << " and block at " << block.x
                                    << ", " << block.z;
    }
}

// The car touches a point while its wheels are still on the road: each point
// reaches at least a metre over a road's kerb, so nobody squeezes between
// kerb and wall to open a mission.
TEST(CityMissionPoints, EveryPointReachesOverTheKerb) {
  constexpr float kOverTheKerb = 1;
  const Json city = City();
  for (const Box& point : Points(city)) {
    float most = 0;
    for (const Box& road : Roads(city)) {
      const float acrossX = std::min(point.x + point.sizeX / 2, road.x + road.sizeX / 2) -
                            std::max(point.x - point.sizeX / 2, road.x - road.sizeX / 2);
      const float acrossZ = std::min(point.z + point.sizeZ / 2, road.z + road.sizeZ / 2) -
                            std::max(point.z - point.sizeZ / 2, road.z - road.sizeZ / 2);
      if (acrossX > 0 && acrossZ > 0) most = std::max(most, std::min(acrossX, acrossZ));
    }
    EXPECT_GE(most, kOverTheKerb) << "point at " << point.x << ", " << point.z;
  }
}

}  // namespace
