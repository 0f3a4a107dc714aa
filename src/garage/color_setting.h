#pragma once
// A car's paint: its fixed list of colours, the colour it wears and the lock
// state of each colour.
// - Each time the car model is enabled (in the garage and in the play
//   scenes) it repaints from "CarColor" + carNum, without looking at lock
//   states: only applied colours are ever stored. It then tints the colour
//   buttons and takes the stored states ("ColorState_" + carNum + "_" + j):
//   a colour's lock icon shows until the store says the colour is open.
// - Choosing a colour locked by time or by an advert opens the dialog of its
//   lock on the garage HUD (on the object tagged "MAIN") and changes neither
//   the paint nor the stored colour, but it becomes the colour that a
//   watched advert opens. An open colour, or one locked by money, is applied
//   and stored at once.
// - An advert opens, applies and stores the colour chosen last; the daily
//   bonus opens its own colour and leaves the paint as it is.
// - A colour index outside the list is ignored, in the store and in a choice,
//   so the car keeps the paint it has.

#include <vector>

#include "garage/color_state.h"
#include "platform/engine/behaviour.h"
#include "platform/core/fields.h"
#include "platform/data/assets.h"
#include "platform/render/rendering.h"

namespace game {

class GarageGUIController;

// One paint colour of a car.
struct CarColorClass {
  platform::Color carColors = platform::Color::White();
  platform::MaterialSlot carMaterials;            // body material used with this colour
  platform::Ref<platform::GameObject> colorBtns;  // its button, with an image; optional
  ColorState colorState = ColorState::Opened;     // initial; a stored state replaces it
  platform::Ref<platform::GameObject> color_lock;  // lock icon on the button; optional

  static void Describe(platform::RecordBuilder<CarColorClass>& r);
};

class ColorSetting : public platform::Behaviour {
  KB_COMPONENT(ColorSetting)
 public:
  // Settings
  int carNum = 0;
  const platform::Texture* cubemap = nullptr;  // reflection given to the paint; optional
  std::vector<platform::Ref<platform::GameObject>> colorableParts;
  std::vector<CarColorClass> carColorEntity;  // the colour index is the position here
  float btnOpacity = 1;

  // State
  int colorNum = 0;  // chosen last, also when it turned out to be locked
  platform::Color carColor = platform::Color::White();
  platform::Material* carMaterial = nullptr;

  void PaintCar();
  void SetColorButtons();
  void SetColor(int num);
  void OpenedRewardColor();
  void OpenedTimeColor();

  void OnEnabled() override;

 private:
  CarColorClass* Colour(int index);
  void TakeLook(int index);
  void LoadStates();
  void Open(int index);
  void ShowLockOf(int index);
  void ShowDialog(platform::Ref<platform::GameObject> GarageGUIController::*dialog);
};

}  // namespace game
