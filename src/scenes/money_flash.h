#pragma once
// The colour flash of a money text, one piece of code for every HUD that
// shows the player's money. A flash shows its colour for 1 s of scaled time
// and then gives the text back its normal colour: the colour the text had
// when a flash started with none running. So flashes that overlap all end
// in the normal colour, the last one 1 s after it began; a flash that
// remembered the colour of the one before would leave the text in the flash
// colour for good.

#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace game {

class MoneyFlash {
 public:
  // The flash as a waiting routine, to be started on the HUD that owns it.
  platform::Routine Run(platform::Ref<platform::Text> text, platform::Color clr);
  // For the HUD going off: the text gets its normal colour back at once, and
  // flashes still running end without touching it (a routine stops with its
  // object, but goes on while only its component is disabled).
  void Cancel(platform::Text* text);

 private:
  void End(platform::Text* text);

  int running_ = 0;
  int generation_ = 0;
  platform::Color normal_ = platform::Color::White();
};

}  // namespace game
