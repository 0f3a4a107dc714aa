/*
 * Turns key presses, pad buttons and calls to the registered OnBtn messages into work on one car.
 * OnFirstFrame stores that car in `curCar`, and ReadKeys then polls the input each frame and runs
 * the same OnBtn methods the messages reach. Light presses look up the car's CarLights anew, while
 * horn presses keep the Horn they found in `horn`. Without a car, or without the component a press
 * needs, the press does nothing.
 */
#include "controls/car_buttons.h"

#include <string_view>

#include "controls/car_lights.h"
#include "controls/cockpit_support.h"
#include "controls/horn.h"
#include "platform/core/fields.h"
#include "platform/ui/gamepad.h"
#include "platform/ui/input.h"
#include "scenes/game_controller2.h"
#include "platform/engine/engine.h"

namespace game {

namespace {

// A light key and the presses of its button: free ride's light state first,
// where there is one, then the car's lamps.
struct LightKey {
  std::string_view key;
  std::string_view padButton;  // "" for none
  void (GameController2::*freeRide)();
  void (CarButtons::*lamps)();
};

// Each row pairs a key and a pad button with two member pointers, so ReadKeys needs one loop and
// no branch per light.
constexpr LightKey kLightKeys[] = {
    {"L", "", &GameController2::OnBtnFrontLight, &CarButtons::OnBtnFrontLight},
    {"Q", platform::pad::kLeftShoulder, &GameController2::OnBtnLeftLight, &CarButtons::OnBtnOnLeftLight},
    {"E", platform::pad::kRightShoulder, &GameController2::OnBtnRightLight, &CarButtons::OnBtnOnRightLight},
    {"X", platform::pad::kBack, &GameController2::OnBtnEmergency, &CarButtons::OnBtnEmergencyLight},
};

constexpr std::string_view kHornKey = "H";
constexpr std::string_view kHornPadButton = platform::pad::kB;

}  // namespace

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

void CarButtons::OnFrame() { ReadKeys(); }

void CarButtons::ReadKeys() {
  const platform::Input& input = engine().input();
  // The pad's buttons work the car only while it drives (PadDrives): in a
  // menu they move the focus instead.
  const bool pad = PadDrives(engine());
  // The empty test keeps a row without a pad button, such as L, from asking the input about a key
  // named "".
  auto down = [&](std::string_view key, std::string_view padButton) {
    return input.GetKeyDown(key) || (pad && !padButton.empty() && input.GetKeyDown(padButton));
  };
  // Letting go stops the horn even once the car stopped listening.
  if (input.GetKeyUp(kHornKey) || input.GetKeyUp(kHornPadButton)) OnBtnHornUp();
  // Tested every frame, so presses stop reaching the car as soon as its controller is disabled or
  // no longer reads the user's input.
  if (!CarDrivenByPlayer(curCar.get())) return;
  GameController2* freeRide = GetComponent<GameController2>();
  for (const LightKey& light : kLightKeys) {
    if (!down(light.key, light.padButton)) continue;
    // With a GameController2 on this object, L runs its OnBtnFrontLight and then this class's own;
    // without one, only the second runs.
    if (freeRide) (freeRide->*light.freeRide)();
    (this->*light.lamps)();
  }
  if (down(kHornKey, kHornPadButton)) OnBtnHornDown();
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

void CarButtons::OnBtnHornDown() {
  // The search runs until it finds a Horn; after that the stored one is used without looking at
  // `curCar`.
  if (!horn && curCar) horn = curCar->GetComponentInChildren<Horn>();
  if (horn) horn->PlayHorn();
}

void CarButtons::OnBtnHornUp() {
  // A release never searches, so one that comes before the first press has nothing to stop.
  if (horn) horn->StopHorn();
}

}  // namespace game
