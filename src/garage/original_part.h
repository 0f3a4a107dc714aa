#pragma once
// The stock option of a category: "OnBtnPart" shows the stock geometry it
// stands for when true and hides it when false, so the stock geometry is
// visible exactly while this option is chosen.

#include <vector>

#include "platform/engine/behaviour.h"

namespace game {

class OriginalPart : public platform::Behaviour {
  KB_COMPONENT(OriginalPart)
 public:
  // Settings
  std::vector<platform::Ref<platform::GameObject>> originalPart;

  void OnBtnPart(bool isSelected);
};

}  // namespace game
