#pragma once
// A button that works while it is held, such as a horn: `onDown` runs when
// the first finger comes down on it, `onUp` when the last one lifts. Hiding
// or disabling it while held also runs `onUp`, since a finger lifted
// meanwhile never reaches it: nothing stays held behind a hidden button.

#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/ui/ui.h"

namespace game {

class HoldButton : public platform::Behaviour, public platform::PointerHandler {
  KB_COMPONENT(HoldButton)
 public:
  // Settings
  platform::PressEvent onDown;
  platform::PressEvent onUp;

  bool held() const { return !fingersDown_.empty(); }

  void OnPointerDown(platform::PointerEventData& data) override;
  void OnPointerUp(platform::PointerEventData& data) override;
  void OnDisabled() override;

 private:
  std::vector<int> fingersDown_;
};

}  // namespace game
