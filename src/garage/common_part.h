#pragma once
// The record on every tuning option of a car: which category it belongs to,
// its index in that category, its icon and price, whether it may be
// installed, and whether it is the chosen one. The category loads the
// unlocked flag when created; "OnBtnPart" sets the chosen flag.
//
// The kinds beside it on the part object (body part, wheels, material,
// texture, stock geometry, lowering) share two rules kept here:
// - The car root is three levels above the part object (part, category,
//   "Tuning", car).
// - Copies made by the kinds are put on layer 9, the layer the car's tuning
//   copies are drawn and collide on, with the copy's direct children.

#include "garage/car_part_category.h"
#include "platform/engine/behaviour.h"
#include "platform/data/assets.h"

namespace game {

inline constexpr int kTuningCopyLayer = 9;

// The car root above a part object, or none when the levels are missing.
platform::GameObject* CarRootOf(const platform::GameObject& part);
// The object and each of its direct children go on kTuningCopyLayer.
void PutOnTuningLayer(platform::GameObject& copy);

class CommonPart : public platform::Behaviour {
  KB_COMPONENT(CommonPart)
 public:
  // Settings
  CarPartCategories carPartCategoryName = CarPartCategories::BumperFront;  // descriptive only
  int carPartIndex = 0;
  const platform::Sprite* carPartIcon = nullptr;
  bool unlocked = false;  // also state: loaded by the category
  int price = 0;

  // State
  bool selected = false;

  void OnBtnPart(bool isSelected);
};

}  // namespace game
