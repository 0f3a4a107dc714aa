#pragma once
// The lowering of the car, one tuning option per height.
// - When created it takes the car root (three levels above), the local
//   height of the first of `wheels` and that of the car root.
// - "OnBtnPart" true on the garage model (`isGarage`) sets every wheel to
//   that first height plus `wheelDeltaPosY` and the car root to its height
//   minus `wheelDeltaPosY` minus |`wheelDeltaPosY` × 0.5|, from the heights
//   taken when created: choosing another lowering option replaces the effect
//   instead of adding to it. Horizontal positions stay.
// - True on a play-scene model lowers every object of `carParts` by
//   `wheelDeltaPosY` from where it is; the play scene sends it once.
// - False does nothing, in both.

#include <vector>

#include "platform/engine/behaviour.h"

namespace game {

class LengthSetting : public platform::Behaviour {
  KB_COMPONENT(LengthSetting)
 public:
  static constexpr float kCarDropShare = 0.5f;

  // Settings
  float wheelDeltaPosY = 0;
  std::vector<platform::Ref<platform::Transform>> wheels;
  bool isGarage = false;
  std::vector<platform::Ref<platform::Transform>> carParts;

  // State
  platform::Ref<platform::GameObject> car;
  float wheelPosY = 0;
  float carPosY = 0;

  void OnBtnPart(bool isSelected);

  void OnCreated() override;

 private:
  void LowerGarageModel();
  void LowerPlayModel();
};

}  // namespace game
