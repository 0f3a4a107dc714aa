#pragma once
// Sets named colours of a renderer's own material (its private copy) when
// this component is enabled, and other colours when it is disabled.

#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/core/fields.h"
#include "platform/render/rendering.h"

namespace game {

struct DynamicColor {
  std::string colorName = "_ShaderColorName";
  platform::Color disabled = platform::Color::Black();
  platform::Color enabled = platform::Color::White();

  static void Describe(platform::RecordBuilder<DynamicColor>& r);
};

class DynamicShaderColors : public platform::Behaviour {
  KB_COMPONENT(DynamicShaderColors)
 public:
  // Settings
  platform::Ref<platform::Renderer> renderer;
  std::vector<DynamicColor> colors;

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void Apply(platform::Color DynamicColor::*which);
};

}  // namespace game
