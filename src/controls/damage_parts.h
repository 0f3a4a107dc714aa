#pragma once
// On each car: the extra meshes that deform with it (those of fitted tuning
// parts are added when installed) and the damage choice passed on to the
// car's other components as named messages, each expecting a receiver:
// - SetDamageParts: "SetDeformMeshesLength" with the number of entries, then
//   "SetDeformMeshes" with each entry in list order, then "SetDeformation".
// - SetNoDamageParts: "ResetDeformMeshes", then "SetDeformation".
// The list lives as long as the car; nothing of it is stored.
// A part added while damage is on (a tuning part the play scene fits after
// it applied the choice) is sent at once with the whole list, so it deforms
// with the car.
// Both play scenes apply the damage switch's choice to their car through
// ApplyCarDamage, when they open and when the switch is confirmed.

#include <vector>

#include "platform/engine/behaviour.h"

namespace game {

class DamageParts : public platform::Behaviour {
  KB_COMPONENT(DamageParts)
 public:
  // Settings
  std::vector<platform::Ref<platform::GameObject>> deformMeshesList;

  // Appends, duplicates included.
  void AddDamagePart(platform::GameObject* part);
  void SetDamageParts();
  void SetNoDamageParts();

 private:
  bool damageOn_ = false;
  void Send(platform::MessageName message, const platform::Value& arg = {});
};

// Damage on or off through the DamageParts on `car` or below it; a car
// without one (or none) is left alone.
void ApplyCarDamage(platform::GameObject* car, bool damage);

}  // namespace game
