#pragma once
// A pop-up message that rises from the centre of the canvas and fades out,
// then destroys itself.

#include "scenes/pop_up_message.h"

namespace game {

class FloatingMessages : public PopUpMessage {
  KB_COMPONENT(FloatingMessages)
 public:
  // `speed` is the rise, in interface units per second.
  void OnFrame() override;
};

}  // namespace game
