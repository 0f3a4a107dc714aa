/*
 * Turns a car's touch into a full tank and then decides what becomes of the can. A touch leads
 * through OnTriggerEnter to DoPickup, which refuels, plays the effects, tells the listeners and
 * hides the can. MakeAvailable is the way back, at once or through the scheduled Respawn. The
 * _available flag guards the trigger path only; DoPickup itself does not test it.
 */
#include "fuel/fuel_can_pickup.h"

#include <algorithm>

#include "fuel/fuel_service.h"
#include "platform/core/world.h"

namespace game {

void FuelCanPickup::Describe(platform::TypeBuilder<FuelCanPickup>& t) {
  t.Setting("consumeOnPickup", &FuelCanPickup::consumeOnPickup);
  t.Setting("respawn", &FuelCanPickup::respawn);
  t.Setting("respawnSeconds", &FuelCanPickup::respawnSeconds);
  t.Setting("modelRoot", &FuelCanPickup::modelRoot);
  t.Setting("pickupVfx", &FuelCanPickup::pickupVfx);
  t.Setting("pickupSfx", &FuelCanPickup::pickupSfx);
  t.Setting("onPicked", &FuelCanPickup::onPicked);
  t.Readable("_col", &FuelCanPickup::_col);
  t.Readable("_available", &FuelCanPickup::_available);
  t.Message("DoPickup", &FuelCanPickup::DoPickup);
  t.Message("MakeAvailable", &FuelCanPickup::MakeAvailable);
  t.Message("Respawn", &FuelCanPickup::Respawn);
}

platform::VehicleController* FuelCanPickup::ResolveCar(const platform::GameObject& colliderOwner) {
  return colliderOwner.GetComponentInParent<platform::VehicleController>();
}

void FuelCanPickup::OnCreated() {
  _col = GetComponent<platform::Collider>();
  if (platform::Collider* col = _col.get()) col->isTrigger = true;
  if (!modelRoot) modelRoot = &gameObject();
}

void FuelCanPickup::OnTriggerEnter(platform::Collider& other) {
  if (_available && ResolveCar(other.gameObject())) DoPickup();
}

void FuelCanPickup::DoPickup() {
  // Cleared before the refuel and onPicked run other code, so that another touch in the meantime
  // cannot pick the can up twice.
  _available = false;
  FuelService::RefuelFull();
  PlayEffects();
  onPicked.Invoke();
  if (platform::GameObject* model = modelRoot.get()) model->SetActive(false);
  if (platform::Collider* col = _col.get()) col->SetEnabled(false);
  // Respawning wins over consumeOnPickup: with both set, the can comes back and is not destroyed.
  if (respawn) {
    // A shorter delay is raised to the minimum: 0.1 becomes 0.5 s.
    Schedule(std::max(respawnSeconds, kMinRespawnSeconds), [this] { Respawn(); });
  } else if (consumeOnPickup) {
    world().Destroy(&gameObject(), kDestroyDelaySeconds);
  } else {
    // With neither option set, the can hidden just above is shown again within the same call.
    MakeAvailable();
  }
}

void FuelCanPickup::PlayEffects() {
  if (platform::GameObject* vfx = pickupVfx.get()) {
    vfx->SetActive(false);
    vfx->SetActive(true);
  }
  if (platform::AudioSource* sfx = pickupSfx.get()) sfx->Play();
}

void FuelCanPickup::MakeAvailable() {
  _available = true;
  if (platform::Collider* col = _col.get()) col->SetEnabled(true);
  if (platform::GameObject* model = modelRoot.get()) model->SetActive(true);
}

void FuelCanPickup::Respawn() { MakeAvailable(); }

}  // namespace game
