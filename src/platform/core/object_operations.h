#pragma once
// The pseudo-component "GameObject": lets a press listener or a scenario call
// an object's own operations by name, as "/Canvas/Briefing#GameObject.SetActive(false)".
// It is added to an object the first time something names it.

#include "platform/core/game_object.h"

namespace platform {

class ObjectOperations : public Component {
 public:
  static constexpr std::string_view kTypeName = "GameObject";
  static void Describe(TypeBuilder<ObjectOperations>& type);

  void SetActive(bool active) { gameObject().SetActive(active); }

  // The object's operations component, added when missing.
  static ObjectOperations& On(GameObject& object);
};

}  // namespace platform
