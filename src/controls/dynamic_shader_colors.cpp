/*
 * Writes one of two colour sets to a renderer's material as the component is switched on or off.
 * Both callbacks go through Apply, which takes the set as a member pointer.
 */
#include "controls/dynamic_shader_colors.h"

namespace game {

void DynamicColor::Describe(platform::RecordBuilder<DynamicColor>& r) {
  r.Field("colorName", &DynamicColor::colorName);
  r.Field("disabled", &DynamicColor::disabled);
  r.Field("enabled", &DynamicColor::enabled);
}

void DynamicShaderColors::Describe(platform::TypeBuilder<DynamicShaderColors>& t) {
  t.Setting("renderer", &DynamicShaderColors::renderer);
  t.Setting("colors", &DynamicShaderColors::colors);
}

void DynamicShaderColors::OnEnabled() { Apply(&DynamicColor::enabled); }

void DynamicShaderColors::OnDisabled() { Apply(&DynamicColor::disabled); }

// Entries are applied in list order, so of two with the same colorName the later one wins.
void DynamicShaderColors::Apply(platform::Color DynamicColor::*which) {
  if (!renderer) return;
  platform::Material& material = renderer->material();
  for (const DynamicColor& entry : colors) material.SetColor(entry.colorName, entry.*which);
}

}  // namespace game
