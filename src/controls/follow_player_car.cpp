/*
 * Holds on to the driven car and copies its position plus `offset` each late frame; the scan for
 * another car runs only when the held one fails the test.
 */
#include "controls/follow_player_car.h"

#include "controls/cockpit_support.h"
#include "platform/core/fields.h"
#include "platform/engine/engine.h"

namespace game {

void FollowPlayerCar::Describe(platform::TypeBuilder<FollowPlayerCar>& t) {
  t.Setting("offset", &FollowPlayerCar::offset);
  t.Readable("car", &FollowPlayerCar::car);
}

void FollowPlayerCar::OnLateFrame() {
  if (!CarDrivenByPlayer(car.get())) car = FindDrivenCar(engine());
  if (car) transform().SetPosition(car->transform().position() + offset);
}

}  // namespace game
