/*
 * Checks how the player moves between scenes through the level buttons, the loader and the back
 * key. A level button passes its press to the object tagged MAIN; the selection then swaps its
 * panel for the loading panel and asks for a scene. That scene comes in during the next frame, so
 * panels are checked before the frame and the scene name after it. Stored values decide which
 * levels are open and where the loader goes, so the tests that vary them give each row a new
 * store.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "menu/exit_by_esc_btn.h"
#include "menu/level.h"
#include "menu/level_button_receiver.h"
#include "menu/level_loader.h"
#include "menu/select_level_controller.h"
#include "menu_fixture.h"
#include "platform/ui/input.h"
#include "platform/core/world.h"

namespace {

using game::Level;
using game::SelectLevelController;
using menu_testing::MenuTest;
using platform::GameObject;

class LevelSelection : public MenuTest {
 protected:
  // The tests rely on "elsewhere", "nowhere" and "Preview" being absent here, since those names
  // exercise the fallbacks.
  LevelSelection() { Scenes({"first", "second", "third", "menu", "garage", "ride", "ads"}); }

  // The selection screen: MAIN with the receiver, the selection on its panel.
  void AddSelection(std::vector<std::string> levels) {
    // Both objects stay switched off until the selection has its list and panels, so nothing
    // starts with half-filled fields.
    GameObject* main = Inactive("Main");
    main->SetTag("MAIN");
    main->AddComponent<game::LevelButtonReceiver>();
    selectPanel = Widget("SelectPanel");
    loadPanel = Widget("LoadPanel");
    selection = selectPanel->AddComponent<SelectLevelController>();
    selection->levelName = std::move(levels);
    selection->selectPanel = selectPanel;
    selection->loadPanel = loadPanel;
    selectPanel->SetActive(true);
    main->SetActive(true);
  }
  Level* AddLevelButton(const std::string& name, const std::string& levelName, bool locked = false,
                        const std::string& openingLevel = "") {
    // The button is returned switched off, so a test can add children before it starts. With no
    // selection built, selectPanel is null and the button goes under the canvas.
    GameObject* button = Widget(name, selectPanel);
    button->AddComponent<platform::Button>();
    auto* level = button->AddComponent<Level>();
    level->levelName = levelName;
    level->isLocked = locked;
    level->openingLevelName = openingLevel;
    return level;
  }

  SelectLevelController* selection = nullptr;
  GameObject* selectPanel = nullptr;
  GameObject* loadPanel = nullptr;
};

TEST_F(LevelSelection, ALockedLevelOpensOnlyForAStoredOne) {
  struct Case {
    bool setLocked;
    std::optional<int> stored;  // under "secondComplete"
    bool locked;
  };
  // The key is the opening level's name followed by "Complete". Only a stored 1 opens a locked
  // level: 2, 0 and no value leave it locked. A level not set as locked stays open even with 2
  // stored.
  const Case cases[] = {{true, std::nullopt, true}, {true, 1, false}, {true, 2, true}, {true, 0, true},
                        {false, std::nullopt, false}, {false, 2, false}};
  for (const Case& c : cases) {
    platform::PrefsStore::SetCurrent(platform::PrefsStore::InMemory());
    if (c.stored) Store().WriteInt("secondComplete", *c.stored);
    AddSelection({"first", "second", "third"});
    Level* level = AddLevelButton("Third", "third", c.setLocked, "second");
    GameObject* button = &level->gameObject();
    GameObject* lock = Widget("Lock", button);
    GameObject* chain = Widget("Lock", button);
    GameObject* frame = Widget("Frame", button);
    GameObject* innerLock = Widget("Lock", frame);
    // The marks are switched on first and the button last, so a mark found off afterwards was
    // switched off by the level. Two direct children share the name Lock to check that both are
    // handled, not just the first.
    for (GameObject* o : {lock, chain, frame, innerLock, button}) o->SetActive(true);
    Frame();
    const std::string at = std::string("set locked ") + (c.setLocked ? "yes" : "no") + ", stored " +
                           (c.stored ? std::to_string(*c.stored) : "nothing");
    EXPECT_EQ(level->isLocked, c.locked) << at;
    EXPECT_EQ(lock->activeSelf(), c.locked) << at;
    EXPECT_EQ(chain->activeSelf(), c.locked) << at;
    EXPECT_TRUE(innerLock->activeSelf()) << "only direct children are lock marks; " << at;
    EXPECT_EQ(button->GetComponent<platform::Button>()->interactable, !c.locked) << at;
    // The scene load clears away this row's objects, so the next row builds its own MAIN and
    // canvas.
    engine.LoadSceneNow("menu");
  }
}

TEST_F(LevelSelection, ALevelButtonLoadsItsOwnLevelThroughTheMainObject) {
  struct Case {
    const char* buttonLevel;
    const char* loaded;
  };
  for (const Case& c : {Case{"second", "second"}, Case{"third", "third"}, Case{"elsewhere", "first"}}) {
    AddSelection({"first", "second", "third"});
    Level* level = AddLevelButton("Button", c.buttonLevel);
    level->gameObject().SetActive(true);
    Frame();
    engine.CallOperation(*level, "OnBtnLevel");
    EXPECT_FALSE(selectPanel->activeSelf()) << c.buttonLevel;
    EXPECT_TRUE(loadPanel->activeSelf()) << c.buttonLevel;
    Frame();
    EXPECT_EQ(engine.sceneName(), c.loaded) << c.buttonLevel;
  }
  // This covers the fallback row too: "elsewhere" is not in the list and leads to the first level
  // without an error line.
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

TEST_F(LevelSelection, AnObjectWithoutALevelLoadsTheFirstLevel) {
  AddSelection({"first", "second"});
  GameObject* stranger = engine.CreateObject("Stranger");
  EXPECT_TRUE(engine.SendMessage(*engine.FindWithTag("MAIN"), "OnBtnLevelPressed", platform::Value(stranger)));
  Frame();
  EXPECT_EQ(engine.sceneName(), "first");
}

TEST_F(LevelSelection, AnIndexOutsideTheListLoadsTheFirstLevel) {
  struct Case {
    int index;
    const char* loaded;
  };
  // With three entries the valid indexes are 0 to 2; 3 is just past the end and -1 just before the
  // start.
  for (const Case& c : {Case{0, "first"}, Case{2, "third"}, Case{3, "first"}, Case{-1, "first"}, Case{99, "first"}}) {
    AddSelection({"first", "second", "third"});
    selection->OnBtnLevelPressed(c.index);
    Frame();
    EXPECT_EQ(engine.sceneName(), c.loaded) << c.index;
  }
}

TEST_F(LevelSelection, AnEmptyListLeavesTheSelectionAsItIs) {
  // A known scene is loaded first, so that an unchanged name afterwards shows that no load took
  // place.
  engine.LoadSceneNow("menu");
  AddSelection({});
  selection->OnBtnLevelPressed(0);
  Frame();
  EXPECT_EQ(engine.sceneName(), "menu");
  EXPECT_TRUE(selectPanel->activeSelf());
  EXPECT_FALSE(loadPanel->activeSelf());
}

TEST_F(LevelSelection, APressWithoutAMainObjectIsAnErrorLine) {
  Level* level = AddLevelButton("Button", "second");
  level->gameObject().SetActive(true);
  Frame();
  level->OnBtnLevel();
  EXPECT_TRUE(log.Contains("OnBtnLevelPressed has no receiver"));
}

// A scene that is not there (a name stored by another version of the game,
// an empty one, a designer's slip) sends the player to the menu, with one
// warning naming it, instead of leaving the loading scene up for good.
TEST_F(LevelSelection, TheLoaderForwardsToTheStoredSceneOrToTheMenu) {
  struct Case {
    bool readLevelFromPrefs;
    std::optional<std::string> stored;
    const char* levelName;
    const char* loaded;
    const char* warned;  // nullptr: no warning
  };
  // With readLevelFromPrefs set, levelName is ignored: nothing stored means the menu, without a
  // warning, and not "garage". With it clear, the stored name is ignored and levelName decides.
  const Case cases[] = {
      {true, std::nullopt, "garage", "menu", nullptr},
      {true, "ride", "garage", "ride", nullptr},
      {false, "ride", "garage", "garage", nullptr},
      {true, "Preview", "garage", "menu", "LevelLoader: no scene \"Preview\" to load; loading \"menu\" instead"},
      {true, "", "garage", "menu", "LevelLoader: no scene \"\" to load; loading \"menu\" instead"},
      {false, std::nullopt, "nowhere", "menu", "LevelLoader: no scene \"nowhere\" to load; loading \"menu\" instead"},
  };
  for (const Case& c : cases) {
    platform::PrefsStore::SetCurrent(platform::PrefsStore::InMemory());
    log.Clear();
    engine.LoadSceneNow("ride");
    if (c.stored) Store().WriteString("playerLevel", *c.stored);
    GameObject* loading = Inactive("Loading");
    auto* loader = loading->AddComponent<game::LevelLoader>();
    loader->readLevelFromPrefs = c.readLevelFromPrefs;
    loader->levelName = c.levelName;
    loading->SetActive(true);
    Frame();
    EXPECT_EQ(engine.sceneName(), c.loaded) << c.loaded;
    EXPECT_EQ(Store().Contains("playerLevel"), c.stored.has_value()) << "never cleared, never written";
    const auto lines = log.Lines();
    EXPECT_EQ(lines.size(), c.warned ? 1u : 0u) << c.loaded;
    // A failed EXPECT_EQ on the count does not end the test, so the list is checked again before
    // its first line is read.
    if (c.warned && !lines.empty()) {
      EXPECT_EQ(lines[0].level, platform::LogLevel::Warning);
      EXPECT_EQ(lines[0].text, c.warned);
    }
  }
}

TEST_F(LevelSelection, TheBackKeyLeavesForTheExitLevel) {
  engine.LoadSceneNow("menu");
  auto* exit = engine.CreateObject("Exit")->AddComponent<game::ExitByEscBtn>();
  EXPECT_EQ(exit->exitLevel, "ads");
  // Three frames without the key show that the component does not leave the scene by itself.
  Frames(3);
  EXPECT_EQ(engine.sceneName(), "menu");
  engine.input().SetKeyDown("Escape");
  Frame();
  EXPECT_EQ(engine.sceneName(), "ads");
}

}  // namespace
