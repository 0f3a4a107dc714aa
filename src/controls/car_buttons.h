#pragma once
// The light and horn buttons of the free-ride HUD, on the scene's main
// object: it holds the four button pictures that the car's CarLights shows
// its state on, and forwards presses to the lights of the player's car.

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace game {

class CarLights;

class CarButtons : public platform::Behaviour {
  KB_COMPONENT(CarButtons)
 public:
  // Settings
  platform::Ref<platform::Image> btnLeftLight;
  platform::Ref<platform::Image> btnRightLight;
  platform::Ref<platform::Image> btnEmergencyLight;
  platform::Ref<platform::Image> btnFrontLight;

  // State
  platform::Ref<platform::GameObject> curCar;

  void OnBtnOnLeftLight();
  void OnBtnOnRightLight();
  void OnBtnEmergencyLight();
  void OnBtnOffLeftRightLight();
  void OnBtnFrontLight();
  void OnBtnHorn();

  void OnFirstFrame() override;

 private:
  CarLights* Lights() const;
};

}  // namespace game
