#pragma once
// A pop-up message that grows from the centre of the canvas and fades out in
// its own colour, then destroys itself.

#include "scenes/pop_up_message.h"

namespace game {

class ExpandingMessages : public PopUpMessage {
  KB_COMPONENT(ExpandingMessages)
 public:
  // `speed` is the growth of the scale per second, on each axis.
  // Settings
  platform::Color color;

  void OnFrame() override;
};

}  // namespace game
