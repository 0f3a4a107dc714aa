#pragma once
// The free-ride scene's small HUD: the pause menu, the speed readout with
// its reset button, the horn button, and the colours of the four light
// buttons, which follow the drive controller's light state at every
// interface pass, whatever changed it.

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {

class GameController2;

class GuiController2 : public platform::Behaviour {
  KB_COMPONENT(GuiController2)
 public:
  // Settings
  platform::Ref<platform::GameObject> btnPause;
  platform::Ref<platform::GameObject> pauseGui;
  platform::Ref<platform::Image> emergencyBtn;
  platform::Ref<platform::Image> leftLightBtn;
  platform::Ref<platform::Image> rightLightBtn;
  platform::Ref<platform::Image> frontLightBtn;
  platform::Color emergencyBtnColor;
  platform::Color turnLightBtnColor;
  platform::Color frontLightBtnColor;
  platform::Color inactiveBtnColor;
  platform::Ref<platform::Text> speed;
  platform::Ref<platform::GameObject> resetBtn;
  // Sounds the horn from pointer down to pointer up.
  platform::Ref<platform::PointerRelay> hornBtn;

  // State
  platform::Ref<GameController2> gameController;
  platform::Ref<platform::VehicleController> carController;

  void Pause(bool pause);
  void ShowSpeed(const std::string& message);

  void OnFirstFrame() override;
  void OnInterfacePass() override;

 private:
  void Paint(const platform::Ref<platform::Image>& button, bool on, platform::Color onColor) const;
};

}  // namespace game
