#pragma once
// A tuning option that swaps a material: "OnBtnPart" true gives the renderer
// of `materialModel` the material `material`; false does nothing, since the
// option chosen instead sets its own material. A model without a renderer
// is left alone.

#include "platform/engine/behaviour.h"
#include "platform/render/rendering.h"

namespace game {

class MaterialPart : public platform::Behaviour {
  KB_COMPONENT(MaterialPart)
 public:
  // Settings
  platform::MaterialSlot material;
  platform::Ref<platform::GameObject> materialModel;

  void OnBtnPart(bool isSelected);
};

}  // namespace game
