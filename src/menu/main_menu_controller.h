#pragma once
// The menu scene's hub: its buttons load the missions, free ride or the
// garage, open the store page, the developer page and two social group
// pages, and quit through a confirmation panel. It keeps no state.
// - Loads happen at the end of the frame; the garage button shows the
//   loading label (and hides the menu's buttons) before its load starts,
//   the play and free-ride buttons do not.
// - The store and developer pages go through the live ads manager; without
//   one those buttons do nothing.
// - An empty social link writes "Social Group Link not defined" to the
//   information log and opens nothing.
// - Addresses go through the engine's safe opener (http, https and market
//   addresses only); quitting asks the engine to end its main loop.

#include <string>

#include "platform/engine/behaviour.h"

namespace game {

class MainMenuController : public platform::Behaviour {
  KB_COMPONENT(MainMenuController)
 public:
  static constexpr const char* kNoSocialLink = "Social Group Link not defined";

  // Settings
  std::string playLevel;
  std::string freeRideLevel;
  std::string garageLevel;
  std::string vkLink;
  std::string fbLink;
  platform::Ref<platform::GameObject> menuPanel;
  platform::Ref<platform::GameObject> loadingLbl;
  platform::Ref<platform::GameObject> exitPanel;

  void OnBtnPlay();
  void OnBtnFreeRide();
  void OnBtnGarage();
  void LoadingScreen();
  void OnBtnMore();
  void OnBtnExitTryOurGames();
  void OnBtnRate();
  void OnBtnExit();
  void OnBtnExitOk();
  void OnBtnVk();
  void OnBtnFb();

 private:
  static void OpenSocialLink(const std::string& link);
};

}  // namespace game
