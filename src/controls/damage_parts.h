#pragma once
// On each car: the extra meshes that deform with it (those of fitted tuning
// parts are added when installed) and the damage choice passed on to the
// car's other components as named messages, each expecting a receiver:
// - SetDamageParts: "SetDeformMeshesLength" with the number of entries, then
//   "SetDeformMeshes" with each entry in list order, then "SetDeformation".
// - SetNoDamageParts: "ResetDeformMeshes", then "SetDeformation".
// The list lives as long as the car; nothing of it is stored.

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
  void Send(platform::MessageName message, const platform::Value& arg = {});
};

}  // namespace game
