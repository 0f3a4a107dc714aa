#pragma once
// The record on the root object of each garage car: whether the car still
// has to be bought, its price, and its index in the garage's car list (the
// index its tuning and paint are stored under).

#include "platform/engine/behaviour.h"

namespace game {

class CarLocked : public platform::Behaviour {
  KB_COMPONENT(CarLocked)
 public:
  bool carLocked = false;
  int carPrice = 0;
  int carIndex = 0;
};

}  // namespace game
