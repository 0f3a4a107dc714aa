#include "world/enabler_disabler.h"

#include "missions/check_cube.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

void EnablerDisabler::Describe(platform::TypeBuilder<EnablerDisabler>& t) {
  t.Setting("disableGO", &EnablerDisabler::disableGO);
}

void EnablerDisabler::OnTriggerEnter(platform::Collider& other) {
  if (!IsPlayer(other)) return;
  // A copy: switching an object off may run callbacks that change the list.
  for (const platform::Ref<platform::GameObject>& entry : std::vector(disableGO))
    if (entry && entry->activeSelf()) entry->SetActive(false);
}

}  // namespace game
