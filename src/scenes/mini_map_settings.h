#pragma once
// The map's choice on a settings panel: a toggle that keeps the mini-map
// north up (on) or lets it turn with the car (off). The choice is stored at
// once under "MiniMapNorthUp" (1 or 0) and handed to every mini-map of the
// scene; the toggle shows the stored choice whenever the panel is shown.

#include "platform/engine/behaviour.h"
#include "platform/ui/ui.h"

namespace game {

class MiniMapSettings : public platform::Behaviour {
  KB_COMPONENT(MiniMapSettings)
 public:
  // Settings
  platform::Ref<platform::Toggle> northUpToggle;

  // Wired to the toggle's onValueChanged.
  void SetNorthUp(bool keepNorthUp);

  void OnEnabled() override;
};

}  // namespace game
