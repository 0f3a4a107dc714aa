/*
 * Writes small content folders and runs the content check on them in-process, comparing its return
 * value, its summary and its error text. The check follows scene names through component settings,
 * lists, button listeners and defaults, and requires each to be listed in game.json. Check()
 * varies only the menu scene between a fixed splash and garage, while tests that need another
 * scene list write their own. A result of 0 comes with a summary on `out`, and 2 with the problems
 * on `err`.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "check.h"
#include "runner_fixture.h"

namespace {

using ::testing::HasSubstr;

// A splash that fades into the menu, a menu whose controls lead to the
// garage and back to the splash, and a garage that leads back to the menu.
constexpr const char* kSplash = R"({ "objects": [
  { "name": "Fader", "components": [ { "type": "Image" }, { "type": "ScreenFader1", "nextLevelName": "menu" } ] } ] })";
constexpr const char* kGarage = R"({ "objects": [
  { "name": "Main", "components": [ { "type": "GarageController", "menuSceneName": "menu" } ] } ] })";

struct CheckCommand : runner_testing::RunnerTest {
  // Since the splash and the garage name only "menu", a complaint about a name can come only from
  // the menu text given here.
  int Check(const std::string& menu) {
    WriteContent(R"({ "scenes": ["splash", "menu", "garage"] })",
                 {{"splash", kSplash}, {"menu", menu.c_str()}, {"garage", kGarage}});
    return runner::CheckContent(dir / "content", out, err);
  }
  // The common end of each complaint about a name; the caller puts the place where it is written
  // in front.
  std::string NotListed(const std::string& scene) {
    return "scene \"" + scene + "\" is not listed in " + (dir / "content" / "game.json").string();
  }
};

TEST_F(CheckCommand, ContentWhoseScenesNameOnlyListedScenesPasses) {
  EXPECT_EQ(Check(R"j({ "objects": [
    { "name": "Main", "components": [
      { "type": "MainMenuController", "playLevel": "garage", "freeRideLevel": "garage", "garageLevel": "garage" },
      { "type": "ExitByEscBtn", "exitLevel": "splash" },
      { "type": "Utils" } ] },
    { "name": "Select", "components": [ { "type": "SelectLevelController", "levelName": ["garage", "splash"] } ] },
    { "name": "Canvas", "children": [ { "name": "Back", "components": [
      { "type": "Image" }, { "type": "Button", "onClick": [ "/Main#Utils.LoadScene(\"splash\")" ] } ] } ] } ] })j"),
            0)
      << err.str();
  // The nine names are one in the splash, one in the garage and seven in the menu: three levels,
  // one exit, two list entries and one listener argument. Repeated names count each time.
  EXPECT_EQ(out.str(), "checked 3 scenes, 9 scene names, 0 pictures\n");
  EXPECT_EQ(err.str(), "");
}

TEST_F(CheckCommand, ANameThatGameJsonDoesNotListFailsWithWhereItIsWritten) {
  struct Case {
    const char* what;
    const char* menu;
    std::string where;
    const char* scene;
  };
  // Each case has a single wrong name, in a different kind of place. The expected path gives the
  // object, the component's index and, for lists and listeners, the entry's index, all counted
  // from 0. In the last case the name is not in the file at all: ExitByEscBtn falls back to "ads",
  // and that default is checked like a written one.
  const Case cases[] = {
      {"a setting",
       R"({ "objects": [ { "name": "Main", "components": [
          { "type": "MainMenuController", "playLevel": "city", "freeRideLevel": "garage", "garageLevel": "garage" } ] } ] })",
       "scenes/menu.json: /Main: components[0].playLevel", "city"},
      {"an entry of a list",
       R"({ "objects": [ { "name": "Select", "components": [
          { "type": "SelectLevelController", "levelName": ["garage", "freeride"] } ] } ] })",
       "scenes/menu.json: /Select: components[0].levelName[1]", "freeride"},
      {"a listener's argument",
       R"j({ "objects": [ { "name": "Main", "components": [ { "type": "Utils" } ] },
          { "name": "Canvas", "children": [ { "name": "Shop", "components": [
            { "type": "Image" }, { "type": "Button", "onClick": [ "/Main#Utils.LoadScene(\"shop\")" ] } ] } ] } ] })j",
       "scenes/menu.json: /Canvas/Shop: components[1].onClick[0]", "shop"},
      {"a default left unset",
       R"({ "objects": [ { "name": "Main", "components": [ { "type": "Utils" }, { "type": "ExitByEscBtn" } ] } ] })",
       "scenes/menu.json: /Main: components[1].exitLevel", "ads"},
  };
  for (const Case& c : cases) {
    // The streams belong to the fixture and gather text, so each case starts them empty.
    out.str("");
    err.str("");
    EXPECT_EQ(Check(c.menu), 2) << c.what;
    // Compared whole, which also proves that no second problem is reported.
    EXPECT_EQ(err.str(), c.where + ": " + NotListed(c.scene) + "\n") << c.what;
    EXPECT_EQ(out.str(), "") << c.what;
  }
}

TEST_F(CheckCommand, AMistakeInAListedSceneGivesTheRunnersMessage) {
  EXPECT_EQ(Check(R"({ "objects": [ { "name": "Main", "components": [ { "type": "Utils", "speed": 2 } ] } ] })"), 2);
  // A setting that the component does not know is an error too, although it names no scene.
  EXPECT_EQ(err.str(), "scenes/menu.json: /Main: components[0].speed: unknown setting of Utils\n");
}

TEST_F(CheckCommand, EveryProblemOfEveryListedSceneIsReported) {
  // Three faults of two kinds: two unlisted names and a listed scene that has no file. One run
  // must report them all instead of stopping at the first.
  WriteContent(R"({ "scenes": ["splash", "menu", "missing"] })",
               {{"splash", R"({ "objects": [ { "name": "Fader", "components": [
                  { "type": "ScreenFader1", "nextLevelName": "intro" } ] } ] })"},
                {"menu", R"({ "objects": [ { "name": "Main", "components": [ { "type": "ExitByEscBtn" } ] } ] })"}});
  EXPECT_EQ(runner::CheckContent(dir / "content", out, err), 2);
  EXPECT_THAT(err.str(), HasSubstr("scenes/splash.json: /Fader: components[0].nextLevelName: " + NotListed("intro")));
  EXPECT_THAT(err.str(), HasSubstr("scenes/menu.json: /Main: components[0].exitLevel: " + NotListed("ads")));
  EXPECT_THAT(err.str(), HasSubstr("scenes/missing.json: no such file"));
}

// Here the default is no name, so nothing is counted or looked up, unlike the "ads" default of
// ExitByEscBtn. The summary also uses the singular for one scene.
TEST_F(CheckCommand, ASplashWithoutANextSceneNamesNone) {
  WriteContent(R"({ "scenes": ["splash"] })",
               {{"splash", R"({ "objects": [ { "name": "Fader", "components": [ { "type": "ScreenFader1" } ] } ] })"}});
  EXPECT_EQ(runner::CheckContent(dir / "content", out, err), 0) << err.str();
  EXPECT_EQ(out.str(), "checked 1 scene, 0 scene names, 0 pictures\n");
}

}  // namespace
