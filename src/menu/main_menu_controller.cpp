/*
 * Maps button messages to engine calls: scene loads, panel switches, page openings and quitting.
 * Scene names, links and panels all come from settings. Quitting takes two messages, since
 * OnBtnExit only shows a panel and OnBtnExitOk ends the game.
 */
#include "menu/main_menu_controller.h"

#include "ads/ads_manager.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/services/desktop.h"
#include "platform/engine/engine.h"

namespace game {

namespace {

// Skips an unset reference, so a scene may leave out any of the panels.
void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void MainMenuController::Describe(platform::TypeBuilder<MainMenuController>& t) {
  t.SceneName("playLevel", &MainMenuController::playLevel);
  t.SceneName("freeRideLevel", &MainMenuController::freeRideLevel);
  t.SceneName("garageLevel", &MainMenuController::garageLevel);
  t.Setting("vkLink", &MainMenuController::vkLink);
  t.Setting("fbLink", &MainMenuController::fbLink);
  t.Setting("menuPanel", &MainMenuController::menuPanel);
  t.Setting("loadingLbl", &MainMenuController::loadingLbl);
  t.Setting("exitPanel", &MainMenuController::exitPanel);
  // Messages reach these methods by the quoted names, so renaming one here cuts off any sender
  // that still uses the old name.
  t.Message("OnBtnPlay", &MainMenuController::OnBtnPlay);
  t.Message("OnBtnFreeRide", &MainMenuController::OnBtnFreeRide);
  t.Message("OnBtnGarage", &MainMenuController::OnBtnGarage);
  t.Message("LoadingScreen", &MainMenuController::LoadingScreen);
  t.Message("OnBtnMore", &MainMenuController::OnBtnMore);
  t.Message("OnBtnExitTryOurGames", &MainMenuController::OnBtnExitTryOurGames);
  t.Message("OnBtnRate", &MainMenuController::OnBtnRate);
  t.Message("OnBtnExit", &MainMenuController::OnBtnExit);
  t.Message("OnBtnExitOk", &MainMenuController::OnBtnExitOk);
  t.Message("OnBtnVk", &MainMenuController::OnBtnVk);
  t.Message("OnBtnFb", &MainMenuController::OnBtnFb);
}

void MainMenuController::OnBtnPlay() { engine().LoadScene(playLevel); }

void MainMenuController::OnBtnFreeRide() { engine().LoadScene(freeRideLevel); }

void MainMenuController::OnBtnGarage() {
  LoadingScreen();
  engine().LoadScene(garageLevel);
}

// Also a message of its own, so a control can bring up the loading label without starting a load.
// Nothing in this class switches the two objects back.
void MainMenuController::LoadingScreen() {
  SetShown(menuPanel, false);
  SetShown(loadingLbl, true);
}

void MainMenuController::OnBtnMore() {
  if (AdsManager::Instance) AdsManager::Instance->ShowMoreGames();
}

// The same action under a second message name; a change to OnBtnMore changes both buttons.
void MainMenuController::OnBtnExitTryOurGames() { OnBtnMore(); }

void MainMenuController::OnBtnRate() {
  if (AdsManager::Instance) AdsManager::Instance->OpenMarketPage();
}

// Only shows the panel; no method of this class hides it again.
void MainMenuController::OnBtnExit() { SetShown(exitPanel, true); }

void MainMenuController::OnBtnExitOk() { engine().Quit(); }

void MainMenuController::OnBtnVk() { OpenSocialLink(vkLink); }

void MainMenuController::OnBtnFb() { OpenSocialLink(fbLink); }

void MainMenuController::OpenSocialLink(const std::string& link) {
  // Tested first so that an unset link leaves a line in the log instead of reaching the opener as
  // an empty address.
  if (link.empty()) {
    platform::Log::Info(kNoSocialLink);
    return;
  }
  platform::OpenUrl(link);
}

}  // namespace game
