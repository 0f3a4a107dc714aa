#pragma once
// A trigger volume that switches one scene object: when a collider of an
// object tagged "Player" enters it, actionObject is switched on (Enable) or
// off (Disable). Every entering collider, whatever its tag, writes the
// information line "<action> <object name>" ("Disable Gate"), so a designer
// can see what crosses it.
// - Without an actionObject (never set, or destroyed) nothing is switched and
//   the line names no object: "Enable ".
// Sits on an object with a trigger collider.

#include "platform/engine/behaviour.h"
#include "platform/core/type.h"

namespace game {

enum class ActionDo { Enable = 0, Disable = 1 };
KB_ENUM(ActionDo, {"Enable", 0}, {"Disable", 1})

class EnablerDisabler1 : public platform::Behaviour {
  KB_COMPONENT(EnablerDisabler1)
 public:
  // Settings
  ActionDo action = ActionDo::Enable;
  platform::Ref<platform::GameObject> actionObject;

  void OnTriggerEnter(platform::Collider& other) override;

 private:
  void LogCrossing() const;
};

}  // namespace game
