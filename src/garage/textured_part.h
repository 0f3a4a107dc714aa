#pragma once
// A tuning option that swaps textures: "OnBtnPart" true sets the main
// texture of the material of `texturingModel`'s renderer to `tuningTexture`
// and, when `tuningIlluminTexture` is set, its "_Illum" texture to that;
// without one, "_Illum" stays as it was. False does nothing. The renderer's
// own copy of its material is changed, never the shared asset.

#include <string_view>

#include "platform/engine/behaviour.h"
#include "platform/data/assets.h"

namespace game {

class TexturedPart : public platform::Behaviour {
  KB_COMPONENT(TexturedPart)
 public:
  static constexpr std::string_view kIllumTexture = "_Illum";

  // Settings
  const platform::Texture* tuningTexture = nullptr;
  const platform::Texture* tuningIlluminTexture = nullptr;
  platform::Ref<platform::GameObject> texturingModel;

  void OnBtnPart(bool isSelected);
};

}  // namespace game
