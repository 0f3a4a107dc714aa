/*
 * Looks up the renderer anew on each selection and writes straight to its material, so nothing is
 * cached and deselecting leaves the last textures in place.
 */
#include "garage/textured_part.h"

#include "platform/core/fields.h"
#include "platform/render/rendering.h"

namespace game {

void TexturedPart::Describe(platform::TypeBuilder<TexturedPart>& t) {
  t.Setting("tuningTexture", &TexturedPart::tuningTexture);
  t.Setting("tuningIlluminTexture", &TexturedPart::tuningIlluminTexture);
  t.Setting("texturingModel", &TexturedPart::texturingModel);
  t.Message("OnBtnPart", &TexturedPart::OnBtnPart);
}

void TexturedPart::OnBtnPart(bool isSelected) {
  if (!isSelected || !texturingModel) return;
  auto* renderer = texturingModel->GetComponent<platform::Renderer>();
  if (!renderer) return;
  platform::Material& material = renderer->material();
  // A missing main texture is still written, as an empty name, whereas a missing second texture is
  // skipped.
  material.SetMainTexture(tuningTexture ? tuningTexture->name : std::string());
  if (tuningIlluminTexture) material.SetTexture(kIllumTexture, tuningIlluminTexture->name);
}

}  // namespace game
