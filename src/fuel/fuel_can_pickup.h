#pragma once
// A fuel can lying in the world: a car touching it fills the tank at once,
// after which the can disappears for good (1 s later, time for its effect
// and sound), comes back after respawnSeconds, or stays available.
// - A car is any collider whose object or one of its parents carries a
//   VehicleController.
// - The can's own collider is made a trigger when the can is created.
// - The return is a scheduled call on scaled time: it fires although hiding
//   modelRoot switched the can's own object off.
// - The engine has no particle effects: pickupVfx is an object that is
//   switched off and on again, so that whatever it carries starts afresh.

#include "platform/audio/audio.h"
#include "platform/engine/behaviour.h"
#include "platform/core/fields.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {

class FuelCanPickup : public platform::Behaviour {
  KB_COMPONENT(FuelCanPickup)
 public:
  static constexpr float kMinRespawnSeconds = 0.5f;
  static constexpr float kDestroyDelaySeconds = 1;

  // Settings
  bool consumeOnPickup = true;
  bool respawn = false;
  float respawnSeconds = 30;  // 0.5 or more
  platform::Ref<platform::GameObject> modelRoot;  // else the can's own object
  platform::Ref<platform::GameObject> pickupVfx;
  platform::Ref<platform::AudioSource> pickupSfx;
  platform::PressEvent onPicked;

  // State
  platform::Ref<platform::Collider> _col;
  bool _available = true;

  static platform::VehicleController* ResolveCar(const platform::GameObject& colliderOwner);
  void DoPickup();
  void MakeAvailable();
  void Respawn();

  void OnCreated() override;
  void OnTriggerEnter(platform::Collider& other) override;

 private:
  void PlayEffects();
};

}  // namespace game
