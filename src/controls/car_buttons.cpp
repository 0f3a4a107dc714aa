#include "controls/car_buttons.h"

#include "controls/car_lights.h"
#include "platform/core/fields.h"
#include "scenes/game_controller2.h"

namespace game {

void CarButtons::Describe(platform::TypeBuilder<CarButtons>& t) {
  t.Setting("btnLeftLight", &CarButtons::btnLeftLight);
  t.Setting("btnRightLight", &CarButtons::btnRightLight);
  t.Setting("btnEmergencyLight", &CarButtons::btnEmergencyLight);
  t.Setting("btnFrontLight", &CarButtons::btnFrontLight);
  t.Readable("curCar", &CarButtons::curCar);
  t.Message("OnBtnOnLeftLight", &CarButtons::OnBtnOnLeftLight);
  t.Message("OnBtnOnRightLight", &CarButtons::OnBtnOnRightLight);
  t.Message("OnBtnEmergencyLight", &CarButtons::OnBtnEmergencyLight);
  t.Message("OnBtnOffLeftRightLight", &CarButtons::OnBtnOffLeftRightLight);
  t.Message("OnBtnFrontLight", &CarButtons::OnBtnFrontLight);
  t.Message("OnBtnHorn", &CarButtons::OnBtnHorn);
}

void CarButtons::OnFirstFrame() {
  if (const auto* controller = GetComponent<GameController2>()) curCar = controller->GetPlayerCar();
}

CarLights* CarButtons::Lights() const { return curCar ? curCar->GetComponent<CarLights>() : nullptr; }

void CarButtons::OnBtnOnLeftLight() {
  if (CarLights* lights = Lights()) lights->OnLeftLight();
}

void CarButtons::OnBtnOnRightLight() {
  if (CarLights* lights = Lights()) lights->OnRightLight();
}

void CarButtons::OnBtnEmergencyLight() {
  if (CarLights* lights = Lights()) lights->EmergencyLight();
}

void CarButtons::OnBtnOffLeftRightLight() {
  if (CarLights* lights = Lights()) lights->OffLeftRightLight();
}

void CarButtons::OnBtnFrontLight() {
  if (CarLights* lights = Lights()) lights->FrontLight();
}

void CarButtons::OnBtnHorn() {
  if (CarLights* lights = Lights()) lights->Horn();
}

}  // namespace game
