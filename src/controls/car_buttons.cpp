#include "controls/car_buttons.h"

#include "controls/car_lights.h"
#include "controls/cockpit_support.h"
#include "controls/horn.h"
#include "platform/core/fields.h"

namespace game {

void CarButtons::Describe(platform::TypeBuilder<CarButtons>& t) {
  t.Setting("btnLeftLight", &CarButtons::btnLeftLight);
  t.Setting("btnRightLight", &CarButtons::btnRightLight);
  t.Setting("btnEmergencyLight", &CarButtons::btnEmergencyLight);
  t.Setting("btnFrontLight", &CarButtons::btnFrontLight);
  t.Readable("curCar", &CarButtons::curCar);
  t.Readable("horn", &CarButtons::horn);
  t.Message("OnBtnOnLeftLight", &CarButtons::OnBtnOnLeftLight);
  t.Message("OnBtnOnRightLight", &CarButtons::OnBtnOnRightLight);
  t.Message("OnBtnEmergencyLight", &CarButtons::OnBtnEmergencyLight);
  t.Message("OnBtnOffLeftRightLight", &CarButtons::OnBtnOffLeftRightLight);
  t.Message("OnBtnFrontLight", &CarButtons::OnBtnFrontLight);
  t.Message("OnBtnHorn", &CarButtons::OnBtnHorn);
  t.Message("OnBtnHornDown", &CarButtons::OnBtnHornDown);
  t.Message("OnBtnHornUp", &CarButtons::OnBtnHornUp);
}

void CarButtons::OnFirstFrame() { curCar = PlayerCarOf(gameObject()); }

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

void CarButtons::OnBtnHornDown() {
  if (!horn && curCar) horn = curCar->GetComponentInChildren<Horn>();
  if (horn) horn->PlayHorn();
}

void CarButtons::OnBtnHornUp() {
  if (horn) horn->StopHorn();
}

}  // namespace game
