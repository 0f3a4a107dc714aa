// The world as the window draws it, checked by its pixels: the sun casts a
// car's shadow on the road beside it, and the follow camera never ends
// inside a wall, wherever the car turns beside one.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>


#include "headless.h"
#include "platform/engine/engine.h"
#include "platform/render/rendering.h"
#include "shot.h"
#include "shot_test.h"
#include "window/frontend.h"
#include "window/window_host.h"

namespace {

namespace fs = std::filesystem;
using platform::Vec3;
using window_testing::Rgb;
using window_testing::LooksLike;
using window_testing::Shot;

const fs::path kSource = KB_SOURCE_DIR;

// Where chosen world points fall on the screen when each picture is taken,
// and the car's paint.
class LookingHost : public window::WindowHost {
 public:
  using WindowHost::WindowHost;
  std::vector<Vec3> points;  // relative to the car, in its own axes
  struct Seen {
    std::vector<platform::Vec2> pixels;
    platform::Color paint;
  };
  std::map<std::string, Seen> seen;

  void Screenshot(platform::Engine& engine, const fs::path& file) override {
    WindowHost::Screenshot(engine, file);
    Seen& s = seen[file.stem().string()];
    platform::GameObject* car = engine.FindByPath("/Cars/Car0");
    const platform::Camera* camera = engine.rendering().mainCamera();
    for (const Vec3& p : points) {
      const Vec3 at = camera->WorldToViewportPoint(car->transform().TransformPoint(p));
      s.pixels.push_back({at.x * 1280, (1 - at.y) * 720});
    }
    s.paint = car->GetComponent<platform::Renderer>()->drawnMaterial()->color();
  }
};

class WorldLook : public window_testing::ShotTest {};

double Brightness(const Shot& shot, platform::Vec2 at) {
  double sum = 0;
  int n = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const Rgb p = shot.At(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
      sum += 0.3 * p.r + 0.59 * p.g + 0.11 * p.b;
      ++n;
    }
  return sum / n;
}


TEST_F(WorldLook, UnderACarStandingInTheSunTheGroundIsDarkerThanBesideIt) {
  window::Frontend frontend({1280, 720}, kSource / "content");
  LookingHost host(frontend, folder_);
  // The sun comes from -x and -z (it travels towards +x +z): the car's
  // shadow falls on the road on its right, as it faces north, and none on
  // its left. Both points lie on the road, clear of the body's own outline.
  host.points = {{1.15f, 0.01f, 0.2f}, {-1.4f, 0.01f, 0.2f}};
  ASSERT_EQ(Play("scene freeride\nframes 5\nmove /Cars/Car0 10 0 20\nset /Cars/Car0#Transform.eulerAngles [0, 0, 0]\n"
                 "velocity /Cars/Car0 0 0 0\nset /FollowCamera#VehicleCamera.mode 2\nframes 60\nscreenshot top\n",
                 host),
            0)
      << out_.str() << err_.str();
  const Shot shot = Load("top");
  ASSERT_EQ(shot.width, 1280);
  const auto& seen = host.seen["top"];
  const double shaded = Brightness(shot, seen.pixels[0]), lit = Brightness(shot, seen.pixels[1]);
  EXPECT_LT(shaded, lit * 0.8) << "shadow " << shaded << " at " << seen.pixels[0].x << ", " << seen.pixels[0].y
                               << "; sun " << lit << " at " << seen.pixels[1].x << ", " << seen.pixels[1].y;
}

// With the headlights on the solid things are drawn with the lights and the
// see-through ones (the car's windows) without; both must see the camera of
// this frame. The car seen from above at the same place, its lights off and
// then on after the camera was elsewhere, looks the same behind its nose.
TEST_F(WorldLook, TheWindowsStayOnTheCarWhenTheHeadlightsComeOnAfterTheCameraMoved) {
  window::Frontend frontend({1280, 720}, kSource / "content");
  LookingHost host(frontend, folder_);
  for (float x = -0.8f; x <= 0.81f; x += 0.2f)
    for (float z = -2.0f; z <= 0.51f; z += 0.25f) host.points.push_back({x, 1.3f, z});
  const std::string standHere =
      "move /Cars/Car0 50 0 20\nset /Cars/Car0#Transform.eulerAngles [0, 0, 0]\nvelocity /Cars/Car0 0 0 0\n"
      "set /FollowCamera#VehicleCamera.mode 2\nframes 40\n";
  ASSERT_EQ(Play("scene freeride\nframes 5\n" + standHere + "screenshot off\n" +
                     "move /Cars/Car0 10 0 20\nvelocity /Cars/Car0 0 0 0\nset /FollowCamera#VehicleCamera.mode 0\n"
                     "frames 40\nclick /Canvas/Lights/FrontLight\n" +
                     standHere + "screenshot on\n",
                 host),
            0)
      << out_.str() << err_.str();
  const Shot off = Load("off"), on = Load("on");
  ASSERT_EQ(off.width, 1280);
  ASSERT_EQ(on.width, 1280);
  int differing = 0;
  const auto& at = host.seen["on"].pixels;
  for (const platform::Vec2& p : at) {
    ASSERT_TRUE(p.x >= 0 && p.x < 1280 && p.y >= 0 && p.y < 720) << p.x << ", " << p.y;
    const Rgb a = off.At(static_cast<int>(p.x), static_cast<int>(p.y));
    const Rgb b = on.At(static_cast<int>(p.x), static_cast<int>(p.y));
    differing += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 24;
  }
  EXPECT_LE(differing, static_cast<int>(at.size()) / 20) << "of " << at.size() << " points on the car's roof and windows";
}

// Places in the city beside walls: the car 2.5 to 3 m from a building's
// side, from an edge wall and in a building's corner; it is turned there
// through a full circle, and at every step the middle of the picture shows
// its paint.
struct Place {
  const char* name;
  float x, z;
};
constexpr Place kPlaces[] = {
    {"north side of block 0_0", -30, -7},
    {"east side of block 1_0", 93, -30},
    {"the west edge wall", -97, 100},
    {"the north edge wall", 300, 277},
    {"the south-west corner of block 4_1", 307, 7},
};

TEST_F(WorldLook, BesideWallsTheCarTurnsFullCircleWithItsPaintAtTheMiddleOfThePicture) {
  window::Frontend frontend({1280, 720}, kSource / "content");
  LookingHost host(frontend, folder_);
  std::ostringstream script;
  script << "scene city\nframes 5\n";
  constexpr int kSteps = 8;
  for (size_t p = 0; p < std::size(kPlaces); ++p)
    for (int step = 0; step <= kSteps; ++step) {
      script << "move /Cars/Car0 " << kPlaces[p].x << " 0 " << kPlaces[p].z << "\n"
             << "set /Cars/Car0#Transform.eulerAngles [0, " << step * 360 / kSteps << ", 0]\n"
             << "velocity /Cars/Car0 0 0 0\nframes 40\nscreenshot p" << p << "_" << step << "\n";
    }
  ASSERT_EQ(Play(script.str(), host), 0) << out_.str() << err_.str();
  for (size_t p = 0; p < std::size(kPlaces); ++p)
    for (int step = 0; step <= kSteps; ++step) {
      const std::string name = "p" + std::to_string(p) + "_" + std::to_string(step);
      const Shot shot = Load(name);
      ASSERT_EQ(shot.width, 1280) << name;
      int painted = 0;
      for (int y = 360 - 90; y < 360 + 90; y += 3)
        for (int x = 640 - 120; x < 640 + 120; x += 3) painted += LooksLike(shot.At(x, y), host.seen[name].paint);
      EXPECT_GT(painted, 150) << kPlaces[p].name << ", turned " << step * 360 / kSteps << " degrees (" << name
                              << ".png)";
    }
}

}  // namespace
