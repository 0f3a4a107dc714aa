#pragma once
// Drains the fuel tank while the player's car is driven. Exactly one ticker
// in the whole game is active at a time and ticks the fuel service every
// frame on scaled time, so nothing drains while the game is frozen.
// - A ticker claims the role when enabled, and every frame while nobody has
//   it; a player-car ticker takes it over from one that is not.
// - The active ticker writes the service's drain flag every frame, whatever
//   another component set it to; a ticker that claims the role on a frame
//   starts draining on the next.
// - A ticker that is disabled gives the role up, and clears the drain flag
//   whether or not it was active; one whose object was destroyed counts as
//   none (the role is held by a generation-checked reference).

#include "platform/engine/behaviour.h"
#include "platform/core/fields.h"
#include "platform/physics/physics.h"

namespace game {

class CarFuelTicker : public platform::Behaviour {
  KB_COMPONENT(CarFuelTicker)
 public:
  static constexpr float kKmhPerMs = 3.6f;

  // Settings
  bool isPlayerCar = true;
  bool requireMoving = false;
  float minSpeedKmh = 1;  // 0 or more
  platform::Ref<platform::RigidBody> carRigidbody;  // else looked up when created

  // The one ticker that drains the tank, or none.
  static CarFuelTicker* Active() { return _active.get(); }

  void TryBecomeActive();
  // Length of the body's velocity, all three axes, in km/h; 0 without a body.
  float CurrentSpeedKmh() const;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  static platform::Ref<CarFuelTicker> _active;
};

}  // namespace game
