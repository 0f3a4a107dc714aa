#pragma once
// The light and horn buttons of the driving HUD, on the scene's main object:
// it holds the four button pictures that the car's CarLights shows its state
// on, and forwards presses to the lights of the player's car. The player's
// car is the one the main object gives at the first frame: free ride's
// GameController2, or the mission scene's GameController when there is none.
//
// Besides the one-shot horn of the lights, a held horn button sounds the
// car's looping Horn from OnBtnHornDown to OnBtnHornUp; the Horn is the first
// one on the car or its active children, found at the first press.
//
// The keyboard presses the same operations, every frame, on the frame a key
// goes down: L the headlights, Q and E the left and right indicators, X the
// hazard lights. Where the main object also carries free ride's
// GameController2, a key first works its light state as that scene's light
// buttons do. H sounds the held horn from its going down to its coming up.
// The keys reach the same car as the buttons, the player's car, and only
// while it reads the user's input: a car a mission took the wheel from (its
// buttons are hidden then) ignores them.

#include "platform/engine/behaviour.h"
#include "platform/ui/ui.h"

namespace game {

class CarLights;
class Horn;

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
  platform::Ref<Horn> horn;

  void OnBtnOnLeftLight();
  void OnBtnOnRightLight();
  void OnBtnEmergencyLight();
  void OnBtnOffLeftRightLight();
  void OnBtnFrontLight();
  void OnBtnHorn();
  void OnBtnHornDown();
  void OnBtnHornUp();

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  CarLights* Lights() const;
  void ReadKeys();
};

}  // namespace game
