// The play scenes are closed: a car driven flat out with the boost held,
// for a minute, towards each side and each corner of the ground of free
// ride and of the city ends inside the ground. The ground is read from the
// scene file (/City/Ground), and the drives run through the headless runner
// as a player's keys.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "headless.h"
#include "platform/engine/engine.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kContent = fs::path(__FILE__).parent_path().parent_path().parent_path() / "content";

struct Ground {
  float x0, x1, z0, z1;
};

Ground GroundOf(const std::string& scene) {
  std::ifstream in(kContent / "scenes" / (scene + ".json"));
  const Json file = Json::parse(in);
  for (const Json& root : file["objects"])
    if (root["name"] == "City")
      for (const Json& child : root["children"])
        if (child["name"] == "Ground")
          for (const Json& component : child["components"])
            if (component["type"] == "Renderer") {
              const float x = child["position"][0], z = child["position"][2];
              const float w = component["size"][0], d = component["size"][2];
              return {x - w / 2, x + w / 2, z - d / 2, z + d / 2};
            }
  throw std::runtime_error("no /City/Ground in " + scene);
}

// Notes where the car is when the script takes its picture.
class EndHost : public runner::ScenarioHost {
 public:
  platform::Vec3 end;
  bool seen = false;
  void Screenshot(platform::Engine& engine, const fs::path&) override {
    if (platform::GameObject* car = engine.FindByPath("/Cars/Car0")) {
      end = car->transform().position();
      seen = true;
    }
  }
};

struct Drive {
  const char* scene;
  const char* towards;
  float x, z, heading;  // the start, on a road, and the way it faces (degrees from north, clockwise)
};
void PrintTo(const Drive& d, std::ostream* os) { *os << d.scene << " " << d.towards; }

class MapEdge : public ::testing::TestWithParam<Drive> {};

TEST_P(MapEdge, AMinuteFlatOutEndsInsideTheGround) {
  const Drive& drive = GetParam();
  testing_support::ScratchDir dir;
  std::ostringstream script;
  script << "scene " << drive.scene << "\nframes 5\n"
         << "move /Cars/Car0 " << drive.x << " 0 " << drive.z << "\n"
         << "set /Cars/Car0#Transform.eulerAngles [0, " << drive.heading << ", 0]\n"
         << "key down W\nkey down \"Left Shift\"\nwait 60\nscreenshot end\n";
  std::ofstream(dir.path() / "drive.txt") << script.str();
  runner::RunOptions options;
  options.content = kContent;
  options.prefs = dir.path() / "prefs.db";
  options.script = dir.path() / "drive.txt";
  options.screenshotDir = dir.path();
  options.seed = 1;
  EndHost host;
  std::ostringstream out, err;
  ASSERT_EQ(runner::RunScenario(options, host, out, err), 0) << out.str() << err.str();
  ASSERT_TRUE(host.seen);
  const Ground ground = GroundOf(drive.scene);
  EXPECT_GT(host.end.x, ground.x0);
  EXPECT_LT(host.end.x, ground.x1);
  EXPECT_GT(host.end.z, ground.z0);
  EXPECT_LT(host.end.z, ground.z1);
  EXPECT_NEAR(host.end.y, 0, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    PlayScenes, MapEdge,
    ::testing::Values(Drive{"freeride", "west", -200, 20, -90}, Drive{"freeride", "east", 240, 20, 90},
                      Drive{"freeride", "north", -20, 100, 0}, Drive{"freeride", "south", -20, -60, 180},
                      Drive{"freeride", "north-east corner", 250, 120, 45},
                      Drive{"freeride", "south-west corner", -220, -80, -135},
                      Drive{"city", "west", -40, 0, -90}, Drive{"city", "east", 600, 0, 90},
                      Drive{"city", "north", -60, 230, 0}, Drive{"city", "south", -60, -40, 180},
                      Drive{"city", "north-east corner", 620, 240, 45},
                      Drive{"city", "south-west corner", -60, -60, -135}),
    [](const ::testing::TestParamInfo<Drive>& drive) {
      std::string name = std::string(drive.param.scene) + "_" + drive.param.towards;
      for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace
