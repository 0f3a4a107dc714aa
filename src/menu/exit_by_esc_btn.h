#pragma once
// Leaves its scene with the back key: in the frame the back key (Escape)
// goes down, exitLevel is loaded (at the end of that frame).

#include <string>

#include "platform/engine/behaviour.h"

namespace game {

class ExitByEscBtn : public platform::Behaviour {
  KB_COMPONENT(ExitByEscBtn)
 public:
  // Settings
  std::string exitLevel = "ads";

  void OnFrame() override;
};

}  // namespace game
