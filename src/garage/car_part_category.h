#pragma once
// One tuning category of a car (front bumper, wheels, ...): the options below
// it, which of them is installed, and which are unlocked, stored per car
// under "LockedParts" + car index + category value (car 2, category 5:
// "LockedParts25"), one character per option, option 0 first, "1" unlocked.
// - When created it lists the active options below it in hierarchy order.
//   On a car root with CarLocked it reads the unlocked flags from the store
//   ("100000000" when nothing is stored: option 0 unlocked, 1 to 8 locked);
//   without the record (play-scene cars) the options keep their own flags.
// - A stored string shorter than the options reads the missing characters
//   as locked ("0").
// - UnlockedPart stores an option as unlocked and makes it the installed
//   one; for an option beyond the string, the string is padded with "0"
//   first. A negative option changes nothing.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/behaviour.h"

namespace game {

class CommonPart;

enum class CarPartCategories {
  BumperFront = 0,
  BumperRear = 1,
  Porog = 2,
  Spoyler = 3,
  RearLights = 4,
  HeadLights = 5,
  LowRide = 6,
  Tinting = 7,
  Wheels = 8,
};
KB_ENUM(CarPartCategories, {"BumperFront", 0}, {"BumperRear", 1}, {"Porog", 2}, {"Spoyler", 3},
        {"RearLights", 4}, {"HeadLights", 5}, {"LowRide", 6}, {"Tinting", 7}, {"Wheels", 8})

class CarPartCategory : public platform::Behaviour {
  KB_COMPONENT(CarPartCategory)
 public:
  static constexpr std::string_view partsUnlockedDefaultValue = "100000000";

  // Settings
  CarPartCategories carPartCategoryName = CarPartCategories::BumperFront;

  // State
  std::vector<platform::Ref<CommonPart>> parts;
  int installedPartIndex = 0;
  std::vector<std::string> partsUnlockedArray;
  int carIndex = 0;

  int categoryValue() const { return static_cast<int>(carPartCategoryName); }

  bool IsUnlockedPart(std::string partUnlockedFlag);
  void UnlockedPart(int num);

  void OnCreated() override;

 private:
  std::string StoreKey() const;
};

}  // namespace game
