/*
 * Checks the main menu's buttons and a few general scene operations, mostly called through the
 * engine by name. A press can ask for a scene, open a page, show a panel or ask to quit, and the
 * tests read the outcome from the engine, the active flags or the list of opened addresses. A
 * requested scene arrives only with the next frame, so some checks come before it and some after.
 * No page really opens, because the fixture's opener only collects the addresses.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "menu/main_menu_controller.h"
#include "menu/utils.h"
#include "menu_fixture.h"
#include "platform/ads/ad_sdk.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"

namespace {

using game::MainMenuController;
using menu_testing::MenuTest;
using platform::GameObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MainMenu : public MenuTest {
 protected:
  MainMenu() { Scenes({"city", "ride", "garage", "menu"}); }
  // The ad SDK is a single shared instance, so its state is reset here to keep it from reaching
  // the next test.
  ~MainMenu() override { platform::AdSdk::Instance().Reset(); }

  // The menu as a scene has it: its buttons shown, the loading label and the
  // quit panel hidden.
  MainMenuController* AddMenu() {
    menuPanel = Widget("MenuPanel");
    loadingLbl = Widget("LoadingLbl");
    exitPanel = Widget("ExitPanel");
    GameObject* main = Inactive("Main");
    main->SetTag("MAIN");
    auto* menu = main->AddComponent<MainMenuController>();
    menu->playLevel = "city";
    menu->freeRideLevel = "ride";
    menu->garageLevel = "garage";
    menu->menuPanel = menuPanel;
    menu->loadingLbl = loadingLbl;
    menu->exitPanel = exitPanel;
    main->SetActive(true);
    menuPanel->SetActive(true);
    return menu;
  }
  void Press(MainMenuController* menu, const char* operation) { engine.CallOperation(*menu, operation); }

  GameObject* menuPanel = nullptr;
  GameObject* loadingLbl = nullptr;
  GameObject* exitPanel = nullptr;
};

TEST_F(MainMenu, EachPlayButtonLoadsItsSceneAtTheEndOfTheFrame) {
  struct Case {
    const char* button;
    const char* scene;
    bool loadingLabel;
  };
  for (const Case& c : {Case{"OnBtnPlay", "city", false}, Case{"OnBtnFreeRide", "ride", false},
                        Case{"OnBtnGarage", "garage", true}}) {
    // This load is immediate, unlike one asked for by a button, and gives each row a fresh menu
    // scene to build in.
    engine.LoadSceneNow("menu");
    MainMenuController* menu = AddMenu();
    Press(menu, c.button);
    EXPECT_EQ(engine.sceneName(), "menu") << c.button << ": the load waits for the end of the frame";
    // Only the garage button swaps the menu for the loading label. Both are checked before the
    // frame, since the scene change takes these objects away.
    EXPECT_EQ(loadingLbl->activeSelf(), c.loadingLabel) << c.button;
    EXPECT_EQ(menuPanel->activeSelf(), !c.loadingLabel) << c.button;
    Frame();
    EXPECT_EQ(engine.sceneName(), c.scene) << c.button;
  }
}

TEST_F(MainMenu, TheStoreAndDeveloperPagesNeedTheAdsManager) {
  MainMenuController* menu = AddMenu();
  for (const char* button : {"OnBtnMore", "OnBtnExitTryOurGames", "OnBtnRate"}) Press(menu, button);
  EXPECT_THAT(opened, IsEmpty()) << "no ads manager, no page";

  GameObject* ads = Inactive("Ads");
  auto* manager = ads->AddComponent<game::AdsManager>();
  manager->googlePlayUrl = "https://play.example/store/apps/details?id=kerbside";
  manager->profileGooglePlayUrl = "https://play.example/store/apps/developer?id=Kerbside";
  // The manager gets its addresses before it is switched on. After that Instance points to it, and
  // the same three buttons that did nothing above each open a page.
  ads->SetActive(true);
  ASSERT_EQ(game::AdsManager::Instance, manager);
  for (const char* button : {"OnBtnMore", "OnBtnExitTryOurGames", "OnBtnRate"}) Press(menu, button);
  // ElementsAre fixes order and number: the first two buttons lead to the developer page, and only
  // the rate button leads to the game's own page.
  EXPECT_THAT(opened, ElementsAre(manager->profileGooglePlayUrl, manager->profileGooglePlayUrl, manager->googlePlayUrl));
}

TEST_F(MainMenu, ASocialButtonOpensItsLinkOrOnlySaysThereIsNone) {
  struct Case {
    const char* button;
    std::string MainMenuController::*link;
  };
  for (const Case& c : {Case{"OnBtnVk", &MainMenuController::vkLink}, Case{"OnBtnFb", &MainMenuController::fbLink}}) {
    MainMenuController* menu = AddMenu();
    log.Clear();
    opened.clear();
    Press(menu, c.button);
    EXPECT_TRUE(log.Contains("Social Group Link not defined")) << c.button;
    EXPECT_THAT(opened, IsEmpty()) << c.button;

    menu->*c.link = "https://social.example/kerbside";
    log.Clear();
    Press(menu, c.button);
    EXPECT_THAT(opened, ElementsAre("https://social.example/kerbside")) << c.button;
    EXPECT_FALSE(log.Contains("Social Group Link not defined")) << c.button;
  }
}

TEST_F(MainMenu, QuittingGoesThroughTheConfirmationPanel) {
  MainMenuController* menu = AddMenu();
  Press(menu, "OnBtnExit");
  // activeInHierarchy also needs the parents switched on, so it tells more than the panel's own
  // flag would.
  EXPECT_TRUE(exitPanel->activeInHierarchy());
  EXPECT_FALSE(engine.quitRequested());
  Press(menu, "OnBtnExitOk");
  EXPECT_TRUE(engine.quitRequested());
}

class UtilsOperations : public MenuTest {
 protected:
  game::Utils* AddUtils() { return engine.CreateObject("Utils")->AddComponent<game::Utils>(); }
};

TEST_F(UtilsOperations, PauseFreezesTheGameAndUnpauseResumesIt) {
  game::Utils* utils = AddUtils();
  utils->OnPause(true);
  // The pause sets a tiny time scale, not 0: at 1e-9 a frame of 1/60 s still advances scaled time
  // by about 1.7e-11 s.
  EXPECT_FLOAT_EQ(engine.time().timeScale(), menu_testing::kFrozen);
  EXPECT_TRUE(engine.audio().paused());
  utils->OnPause(false);
  EXPECT_EQ(engine.time().timeScale(), 1);
  EXPECT_FALSE(engine.audio().paused());
}

TEST_F(UtilsOperations, RestartLoadsTheRunningSceneAgain) {
  int builds = 0;
  // The builder runs once per load, first for LoadSceneNow and then for the restart, hence the 2
  // below. It holds builds by reference, so this scene must not be loaded after the test body
  // ends.
  engine.RegisterScene("menu", [&](platform::Engine& e) {
    ++builds;
    e.CreateObject("Utils")->AddComponent<game::Utils>();
  });
  engine.LoadSceneNow("menu");
  engine.CallOperation(*engine.FindByPath("/Utils")->GetComponent<game::Utils>(), "RestartScene");
  Frame();
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(engine.sceneName(), "menu");
}

TEST_F(UtilsOperations, LoadSceneAndOpenUrlTakeTheirArgument) {
  Scenes({"garage"});
  game::Utils* utils = AddUtils();
  engine.CallOperation(*utils, "OpenUrl", platform::Value("https://example.org/help"));
  engine.CallOperation(*utils, "LoadScene", platform::Value("garage"));
  Frame();
  EXPECT_THAT(opened, ElementsAre("https://example.org/help"));
  EXPECT_EQ(engine.sceneName(), "garage");
}

}  // namespace
