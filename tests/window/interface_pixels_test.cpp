// What a new player sees, by the pixels of the real window: a splash that is
// a picture, dials whose needle shows the speed, one panel at a time, and a
// picture on every control that has no words.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "headless.h"
#include "shot.h"
#include "shot_test.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui.h"
#include "window/frontend.h"
#include "window/window_host.h"

namespace {

namespace fs = std::filesystem;
const fs::path kSource = KB_SOURCE_DIR;

using window_testing::Rgb;
using window_testing::Shot;

// A rectangle of a 1280 x 720 window, rows from the top.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  std::string what;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

Box ToBox(const platform::ScreenRect& rect, std::string what) {
  const platform::Vec2 lo = rect.min(), hi = rect.max();
  return {static_cast<int>(std::ceil(lo.x)), static_cast<int>(std::ceil(720 - hi.y)), static_cast<int>(std::floor(hi.x)),
          static_cast<int>(std::floor(720 - lo.y)), std::move(what)};
}

bool HasText(const platform::GameObject& object) {
  if (object.GetComponent<platform::Text>()) return true;
  return std::any_of(object.children().begin(), object.children().end(),
                     [](const platform::GameObject* child) { return HasText(*child); });
}

bool Pressable(const platform::GameObject& object) {
  for (platform::Component* c : object.GetComponents<platform::Component>())
    if (dynamic_cast<platform::PointerHandler*>(c) && c->isActiveAndEnabled()) return true;
  return false;
}

// What the engine laid out when each screenshot was taken.
struct Layout {
  std::map<std::string, Box> boxes;  // by object path, shown or not
  std::vector<Box> iconControls;     // shown controls without a word on them
};

class NotingHost : public window::WindowHost {
 public:
  using WindowHost::WindowHost;
  std::map<std::string, Layout> layouts;
  std::vector<std::string> paths;

  void Screenshot(platform::Engine& engine, const fs::path& file) override {
    WindowHost::Screenshot(engine, file);
    Layout& layout = layouts[file.stem().string()];
    for (const std::string& path : paths)
      if (platform::GameObject* object = engine.FindByPath(path))
        if (auto rect = engine.ui().ScreenRectOf(*object)) layout.boxes[path] = ToBox(*rect, path);
    for (const platform::DrawnElement& element : engine.ui().DrawList())
      if (Pressable(*element.object) && !HasText(*element.object) && element.object->GetComponent<platform::Image>())
        layout.iconControls.push_back(ToBox(element.rect, element.object->Path()));
  }
};

class InterfacePixels : public window_testing::ShotTest {};

// The direction, in degrees counter-clockwise from 3 o'clock, from the box's
// centre to the middle of its needle-red pixels; and how many there are.
std::pair<double, int> NeedleDirection(const Shot& shot, const Box& dial) {
  const double cx = (dial.left + dial.right) / 2.0, cy = (dial.top + dial.bottom) / 2.0;
  double sx = 0, sy = 0;
  int n = 0;
  for (int y = dial.top; y < dial.bottom; ++y)
    for (int x = dial.left; x < dial.right; ++x) {
      const Rgb p = shot.At(x, y);
      if (p.r > 170 && p.g < 120 && p.b < 90) {
        sx += x - cx;
        sy += cy - y;
        ++n;
      }
    }
  return {std::atan2(sy, sx) * 180 / M_PI, n};
}

double AngleBetween(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360);
  return std::min(d, 360 - d);
}

TEST_F(InterfacePixels, WhatANewPlayerSeesReadsWithoutHelp) {
  window::Frontend frontend({1280, 720}, kSource / "content");
  NotingHost host(frontend, folder_);
  const std::vector<std::string> pauseParts = {"/Canvas/PauseMenu/Title",      "/Canvas/PauseMenu/BtnResume",
                                               "/Canvas/PauseMenu/BtnControls", "/Canvas/PauseMenu/BtnSettings",
                                               "/Canvas/PauseMenu/BtnRestart",  "/Canvas/PauseMenu/BtnMenu"};
  host.paths = pauseParts;
  host.paths.push_back("/Canvas/SelectControl");
  host.paths.push_back("/Canvas/Speedometer");
  ASSERT_EQ(Play("scene splash\n"
                 "wait 2\n"
                 "screenshot splash\n"
                 "scene city\n"
                 "frames 20\n"
                 "screenshot standing\n"
                 "velocity /Cars/Car0 27.78 0 0\n"
                 "frames 3\n"
                 "expect field /Canvas/Speedometer/Needle#Speedometr.currentSpeed > 95\n"
                 "screenshot fast\n"
                 "call /Main#GameController.SetPause\n"
                 "frames 2\n"
                 "click /Canvas/PauseMenu/BtnControls\n"
                 "frames 2\n"
                 "expect active /Canvas/SelectControl\n"
                 "screenshot controls\n",
                 host),
            0)
      << out_.str() << err_.str();

  // The splash, 2 s in, is a picture: not one colour.
  const Shot splash = Load("splash");
  ASSERT_EQ(splash.width, 1280);
  std::set<int> colours;
  for (int y = 0; y < splash.height; y += 4)
    for (int x = 0; x < splash.width; x += 4) {
      const Rgb p = splash.At(x, y);
      colours.insert(p.r << 16 | p.g << 8 | p.b);
    }
  EXPECT_GT(colours.size(), 20u);

  // The speedometer: its needle turns about its hub, from 0 at the lower left
  // to the upper right at 100 km/h of 150.
  const Shot standing = Load("standing"), fast = Load("fast");
  const Box dial = host.layouts["standing"].boxes.at("/Canvas/Speedometer");
  int differing = 0;
  for (int y = dial.top; y < dial.bottom; ++y)
    for (int x = dial.left; x < dial.right; ++x) {
      const Rgb a = standing.At(x, y), b = fast.At(x, y);
      differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
    }
  EXPECT_GT(differing, 150) << "the dial at 0 and at 100 km/h";
  const auto [atRest, restPixels] = NeedleDirection(standing, dial);
  const auto [atSpeed, speedPixels] = NeedleDirection(fast, dial);
  EXPECT_GT(restPixels, 40);
  EXPECT_GT(speedPixels, 40);
  EXPECT_LT(AngleBetween(atRest, 225), 20) << atRest;
  EXPECT_LT(AngleBetween(atSpeed, 225 - 270 * 97.0 / 150), 20) << atSpeed;

  // Every control without a word on it shows a picture: more than one colour.
  const Layout& hud = host.layouts["standing"];
  EXPECT_GE(hud.iconControls.size(), 8u);
  for (const Box& control : hud.iconControls) {
    int lightest = 0, darkest = 255 * 3;
    for (int y = control.top; y < control.bottom; ++y)
      for (int x = control.left; x < control.right; ++x) {
        const Rgb p = standing.At(x, y);
        lightest = std::max(lightest, p.r + p.g + p.b);
        darkest = std::min(darkest, p.r + p.g + p.b);
      }
    EXPECT_GT(lightest - darkest, 120) << control.what << " is one colour";
  }

  // Choosing the controls from the pause menu: where the pause menu's title
  // and buttons would show past the panel, only the pause menu's own
  // background is seen.
  const Shot controls = Load("controls");
  const Layout& open = host.layouts["controls"];
  const Box panel = open.boxes.at("/Canvas/SelectControl");
  int seen = 0;
  std::vector<Rgb> pixels;
  for (const std::string& part : pauseParts) {
    const Box& box = open.boxes.at(part);
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x)
        if (!panel.Contains(x, y)) pixels.push_back(controls.At(x, y));
  }
  ASSERT_GT(pixels.size(), 1000u) << "some of the pause menu lies outside the panel";
  const Rgb first = pixels.front();
  for (const Rgb& p : pixels)
    seen += std::abs(p.r - first.r) + std::abs(p.g - first.g) + std::abs(p.b - first.b) > 24;
  EXPECT_EQ(seen, 0) << "pixels of the pause menu's title or buttons show past the controls panel";
}

}  // namespace
