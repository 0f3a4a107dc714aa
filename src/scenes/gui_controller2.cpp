/*
 * Carries the car's light state over to the button colours at every interface pass and forwards
 * horn presses to the scene controller. The first frame finds that controller and connects the
 * horn button; each pass then asks it for the current drive controller. Pause and ShowSpeed are
 * called from outside and skip HUD parts that are not set.
 */
#include "scenes/gui_controller2.h"

#include "platform/core/fields.h"
#include "scenes/game_controller2.h"

namespace game {

void GuiController2::Describe(platform::TypeBuilder<GuiController2>& t) {
  t.Setting("btnPause", &GuiController2::btnPause);
  t.Setting("pauseGui", &GuiController2::pauseGui);
  t.Setting("emergencyBtn", &GuiController2::emergencyBtn);
  t.Setting("leftLightBtn", &GuiController2::leftLightBtn);
  t.Setting("rightLightBtn", &GuiController2::rightLightBtn);
  t.Setting("frontLightBtn", &GuiController2::frontLightBtn);
  t.Setting("emergencyBtnColor", &GuiController2::emergencyBtnColor);
  t.Setting("turnLightBtnColor", &GuiController2::turnLightBtnColor);
  t.Setting("frontLightBtnColor", &GuiController2::frontLightBtnColor);
  t.Setting("inactiveBtnColor", &GuiController2::inactiveBtnColor);
  t.Setting("speed", &GuiController2::speed);
  t.Setting("resetBtn", &GuiController2::resetBtn);
  t.Setting("hornBtn", &GuiController2::hornBtn);
  t.Readable("gameController", &GuiController2::gameController);
  t.Readable("carController", &GuiController2::carController);
  t.Message("Pause", &GuiController2::Pause);
  t.Message("ShowSpeed", &GuiController2::ShowSpeed);
}

void GuiController2::OnFirstFrame() {
  gameController = GetComponent<GameController2>();
  // Only the horn needs what follows, so gameController is set before this return for a HUD
  // without a horn button.
  if (!hornBtn) return;
  // Captured by value, so the handlers hold their own reference, tested at each press, and do not
  // reach through this HUD.
  const platform::Ref<GameController2> controller = gameController;
  hornBtn->AddDownHandler([controller](platform::PointerEventData&) {
    if (controller) controller->OnBtnHorn();
  });
  hornBtn->AddUpHandler([controller](platform::PointerEventData&) {
    if (controller) controller->OnBtnHornUp();
  });
}

void GuiController2::OnInterfacePass() {
  // Fetched again at each pass, so a car found or changed after the first frame is picked up.
  // Without a car the buttons keep their last colours.
  carController = gameController ? gameController->carController : nullptr;
  if (!carController) return;
  using State = platform::VehicleIndicatorState;
  const State state = carController->indicatorState;
  Paint(frontLightBtn, carController->highBeam, frontLightBtnColor);
  // The state is a single value, so at most one of these three buttons is lit: All lights the
  // emergency button and leaves left and right inactive.
  Paint(emergencyBtn, state == State::All, emergencyBtnColor);
  Paint(leftLightBtn, state == State::Left, turnLightBtnColor);
  Paint(rightLightBtn, state == State::Right, turnLightBtnColor);
}

void GuiController2::Pause(bool pause) {
  if (pauseGui) pauseGui->SetActive(pause);
  if (btnPause) btnPause->SetActive(!pause);
}

void GuiController2::ShowSpeed(const std::string& message) {
  if (speed) speed->text = message;
}

void GuiController2::Paint(const platform::Ref<platform::Image>& button, bool on, platform::Color onColor) const {
  if (button) button->color = on ? onColor : inactiveBtnColor;
}

}  // namespace game
