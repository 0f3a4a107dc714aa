// Texts that fit: the window fits a text into its rectangle (broken between
// words, then smaller down to its smallest size, then cut off), and every
// text the shipped scenes show, as written and as the game sets it while it
// plays, fits without being cut off, measured in DejaVu Sans by SDL2_ttf.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file.h"
#include "platform/ui/ui.h"
#include "window/fonts.h"
#include "window/text_fit.h"

namespace {

namespace fs = std::filesystem;
const fs::path kSource = KB_SOURCE_DIR;

// Each case changes the rectangle or the smallest size just enough to force the next step. Width
// and line height are measured from the font itself, so the cases don't depend on fixed glyph
// sizes.
TEST(TextFit, ATextIsBrokenThenMadeSmallerThenCutOff) {
  window::Fonts fonts;
  ASSERT_TRUE(fonts.Get(24)) << window::Fonts::kFontFile;
  const int line = fonts.LineHeight(24);
  const int width = fonts.LineWidth("Refuel now", 24);

  // The rectangle is exactly as large as the text, so touching the edges still counts as fitting.
  window::FittedText one = window::FitText(fonts, "Refuel now", 24, 24, width, line, 1);
  EXPECT_TRUE(one.fits);
  EXPECT_EQ(one.lines, "Refuel now");
  EXPECT_EQ(one.pixelSize, 24);

  // One pixel too narrow for a single line, and the smallest size equals the wanted one, so
  // breaking is the only way left. The break takes the place of the space.
  window::FittedText broken = window::FitText(fonts, "Refuel now", 24, 24, width - 1, 2 * line, 1);
  EXPECT_TRUE(broken.fits);
  EXPECT_EQ(broken.lines, "Refuel\nnow");
  EXPECT_EQ(broken.height, 2 * line);

  // Only one line high, so the broken text has no room, while sizes down to 12 are allowed.
  window::FittedText smaller = window::FitText(fonts, "Refuel now", 24, 12, width - 1, line, 1);
  EXPECT_TRUE(smaller.fits);
  EXPECT_LT(smaller.pixelSize, 24);
  EXPECT_GE(smaller.pixelSize, 12);
  EXPECT_EQ(smaller.lines, "Refuel now") << "one line at a smaller size before two lines that do not fit";

  // 20 pixels of width are too few for either word even at the smallest size.
  window::FittedText cut = window::FitText(fonts, "Refuel now", 24, 20, 20, line, 1);
  EXPECT_FALSE(cut.fits);
  EXPECT_EQ(cut.pixelSize, 20) << "as small as it may be";

  // The rectangle is given in window pixels already, while the font sizes are in interface units
  // and get multiplied by the scale: 24 * 2 = 48.
  window::FittedText scaled = window::FitText(fonts, "Refuel now", 24, 24, 2 * width, 2 * line, 2);
  EXPECT_TRUE(scaled.fits);
  EXPECT_EQ(scaled.pixelSize, 48) << "interface units to window pixels";
}

// Texts the game writes while it plays, by scene and object path: the
// longest of each kind.
const std::map<std::string, std::vector<std::pair<std::string, std::string>>> kPlayedTexts = {
    {"city",
     {{"/Canvas/Money", "$ 1000000"},
      {"/Canvas/Speed", "150"},
      {"/Canvas/PanelTimer/Timer", "60.00"},
      {"/Canvas/Fuel/Warn/Seconds", "30"},
      {"/Canvas/Fuel/Empty/Countdown", "Auto-refill in 05:00"},
      {"/Canvas/Missions/Mission1/Status", "3 /3"},
      {"/Canvas/Missions/Mission2/Status", "12 /12"},
      {"/Canvas/Missions/Mission4/Status", "Find Velmo In City"},
      {"/Canvas/Missions/Mission4/Status", "Gone Velmo in 60 sec"},
      {"/Canvas/Missions/Mission5/Status", "Meet Your Girlfriend"},
      {"/Canvas/Missions/Mission5/Status", "drive girlfriend in the city"},
      {"/Canvas/Missions/Mission5/Status", "bring girlfriend to home"},
      {"/Canvas/WinGui/Award", "+10000"},
      {"/Canvas/Briefing/Text", "Meet your girlfriend, show her the city and bring her home"},
      {"/Canvas/Briefing/Text", "Race through every checkpoint before the clock runs out"}}},
    {"freeride",
     {{"/Canvas/Speed", "150"},
      {"/Canvas/Fuel/Warn/Seconds", "30"},
      {"/Canvas/Fuel/Empty/Countdown", "Auto-refill in 05:00"}}},
    {"garage",
     {{"/Canvas/Money", "$ 1000000"},
      {"/Canvas/Price", "price : 30000"},
      {"/Canvas/Tuning/PartInfo/Price", "price : 1500"},
      {"/Canvas/Tuning/Categories/Title", "Front bumper"},
      {"/Canvas/Tuning/Categories/Title", "Window tint"},
      {"/Canvas/DialogTimeRemain/Time", "23:59:59"},
      {"/Canvas/Tuning/Colors/Color5/Lock/Time", "23:59:59"}}},
};

// Holds copies of its strings, because the list is read after the scenes' engines and labels have
// been left behind.
struct Clipped {
  std::string where;
  std::string text;
};

// Takes the text apart from the label, so a text from kPlayedTexts can be measured with the
// label's rectangle and font sizes without changing the label. Empty texts and labels without a
// screen rectangle are passed over.
void Measure(window::Fonts& fonts, platform::Engine& engine, const platform::Text& label, const std::string& text,
             const std::string& scene, std::vector<Clipped>& clipped) {
  const std::optional<platform::ScreenRect> rect = engine.ui().ScreenRectOf(label.gameObject());
  if (!rect || text.empty()) return;
  // The casts drop fractions, so a width of 120.7 is measured as 120 and a text never gains room
  // by rounding. Scale 1 makes one interface unit one pixel.
  const window::FittedText fitted = window::FitText(fonts, text, label.fontSize, label.smallestFontSize(),
                                                    static_cast<int>(rect->size.x), static_cast<int>(rect->size.y), 1);
  if (!fitted.fits) clipped.push_back({"scenes/" + scene + ".json: " + label.gameObject().Path(), text});
}

// Visits an object's own texts first, then goes down through its children to any depth.
void EveryText(platform::GameObject& object, const std::function<void(platform::Text&)>& visit) {
  for (platform::Text* text : object.GetComponents<platform::Text>()) visit(*text);
  for (platform::GameObject* child : object.children()) EveryText(*child, visit);
}

// "/A/B/C" among roots that are not placed in the world.
platform::GameObject* Find(const std::vector<platform::GameObject*>& roots, const std::string& path) {
  const std::vector<platform::GameObject*>* level = &roots;
  platform::GameObject* found = nullptr;
  // Starts behind the leading slash. For "/Canvas/Money", 13 characters long, the parts are 1 to 7
  // "Canvas" and 8 to 13 "Money"; then at is 14 and the loop ends.
  size_t at = 1;
  while (at <= path.size()) {
    // The last part has no slash after it, so find gives npos and min brings that back to the
    // path's end.
    const size_t end = std::min(path.find('/', at), path.size());
    const std::string name = path.substr(at, end - at);
    found = nullptr;
    for (platform::GameObject* o : *level)
      if (o->name() == name) {
        // Among siblings of the same name the first one wins, and the search doesn't come back to
        // try another if a later part is missing below it.
        found = o;
        break;
      }
    if (!found) return nullptr;
    level = &found->children();
    at = end + 1;
  }
  return found;
}

TEST(ShippedTexts, EveryTextOfEveryShippedSceneFitsItsRectangle) {
  game::RegisterAllTypes();
  const platform::GameContent content = platform::GameContent::Load(kSource / "content");
  window::Fonts fonts;
  ASSERT_TRUE(fonts.Get(24)) << window::Fonts::kFontFile;
  std::vector<Clipped> clipped;
  size_t measured = 0;
  for (const std::string& scene : content.scenes) {
    // The scene as its file builds it, before anything of it runs.
    platform::LookAtSceneFile(content.SceneFile(scene), "scenes/" + scene + ".json",
                              [&](platform::Engine& engine, const std::vector<platform::GameObject*>& roots) {
      for (platform::GameObject* root : roots)
        EveryText(*root, [&](platform::Text& label) {
          // Counts every label visited, including those Measure passes over, but not the played
          // texts.
          ++measured;
          Measure(fonts, engine, label, label.text, scene, clipped);
        });
      // A scene without an entry is checked only with the texts its file contains.
      if (auto played = kPlayedTexts.find(scene); played != kPlayedTexts.end())
        for (const auto& [path, text] : played->second) {
          platform::GameObject* object = Find(roots, path);
          // EXPECT lets the remaining paths be checked after a missing one, which is why the
          // condition is tested again before the component is used.
          EXPECT_TRUE(object && object->GetComponent<platform::Text>()) << scene << ": no text at " << path;
          if (object && object->GetComponent<platform::Text>())
            Measure(fonts, engine, *object->GetComponent<platform::Text>(), text, scene, clipped);
        }
    });
  }
  // Guards against passing with nothing looked at, as would happen if the scene list or the walk
  // over the objects came out empty.
  EXPECT_GT(measured, 100u);
  // Reported only after all scenes are done, so one run names every text that is cut off.
  for (const Clipped& c : clipped) ADD_FAILURE() << c.where << ": \"" << c.text << "\" is cut off at its rectangle";
}

}  // namespace
