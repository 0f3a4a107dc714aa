/*
 * Exposes the record's fields as settings, so a scene can fill them per car.
 */
#include "garage/car_locked.h"

#include "platform/core/fields.h"

namespace game {

void CarLocked::Describe(platform::TypeBuilder<CarLocked>& t) {
  t.Setting("carLocked", &CarLocked::carLocked);
  t.Setting("carPrice", &CarLocked::carPrice);
  t.Setting("carIndex", &CarLocked::carIndex);
}

}  // namespace game
