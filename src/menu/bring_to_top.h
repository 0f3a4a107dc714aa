#pragma once
// Puts its interface element in front of its siblings whenever it is shown:
// each time it is enabled it moves to the last place among its parent's
// children, which are drawn in order.

#include "platform/engine/behaviour.h"

namespace game {

class BringToTop : public platform::Behaviour {
  KB_COMPONENT_PLAIN(BringToTop)
 public:
  void OnEnabled() override;
};

}  // namespace game
