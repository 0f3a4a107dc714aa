/*
 * Puts the option's material on the model's renderer when the option is chosen.
 */
#include "garage/material_part.h"

#include "platform/core/fields.h"

namespace game {

void MaterialPart::Describe(platform::TypeBuilder<MaterialPart>& t) {
  t.Setting("material", &MaterialPart::material);
  t.Setting("materialModel", &MaterialPart::materialModel);
  t.Message("OnBtnPart", &MaterialPart::OnBtnPart);
}

void MaterialPart::OnBtnPart(bool isSelected) {
  if (!isSelected || !materialModel) return;
  // The previous material is not kept, so only another option's message can bring it back.
  if (auto* renderer = materialModel->GetComponent<platform::Renderer>()) renderer->SetSharedMaterial(material.shared);
}

}  // namespace game
