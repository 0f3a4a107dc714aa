/*
 * Sets the linked object to the state `action` names when the player enters, then logs the
 * crossing, which happens for other colliders too.
 */
#include "world/enabler_disabler1.h"

#include <string>

#include "missions/check_cube.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"

namespace game {

void EnablerDisabler1::Describe(platform::TypeBuilder<EnablerDisabler1>& t) {
  t.Setting("action", &EnablerDisabler1::action);
  t.Setting("actionObject", &EnablerDisabler1::actionObject);
}

void EnablerDisabler1::OnTriggerEnter(platform::Collider& other) {
  if (IsPlayer(other) && actionObject) actionObject->SetActive(action == ActionDo::Enable);
  LogCrossing();
}

void EnablerDisabler1::LogCrossing() const {
  // NameOf gives a null pointer for a number without a name; the line then starts with the space.
  const std::string* actionName = platform::EnumOf<ActionDo>().NameOf(static_cast<int>(action));
  const std::string objectName = actionObject ? actionObject->name() : std::string();
  platform::Log::Info((actionName ? *actionName : std::string()) + " " + objectName);
}

}  // namespace game
