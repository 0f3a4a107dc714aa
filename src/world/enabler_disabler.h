#pragma once
// A trigger volume that clears scenery out of the player's way: when a
// collider of an object tagged "Player" enters it, every entry of disableGO
// that is switched on is switched off, in list order. It never switches
// anything on, so crossing it again changes nothing.
// - "Switched on" is the entry's own flag: an entry under a parent that is
//   off is switched off too, and stays off when the parent comes back.
// - Entries that are missing (never set, or destroyed) are skipped.
// Sits on an object with a trigger collider; other colliders are ignored.

#include <vector>

#include "platform/engine/behaviour.h"

namespace game {

class EnablerDisabler : public platform::Behaviour {
  KB_COMPONENT(EnablerDisabler)
 public:
  // Settings
  std::vector<platform::Ref<platform::GameObject>> disableGO;

  void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
