/*
 * Turns the renderer's visibility callbacks into enabling and disabling the MovingTexture found on
 * the first frame.
 */
#include "world/hiding_transparent_material.h"

#include "platform/core/fields.h"
#include "world/moving_texture.h"

namespace game {

void HidingTransparentMaterial::Describe(platform::TypeBuilder<HidingTransparentMaterial>& t) {
  t.Readable("movingTex", &HidingTransparentMaterial::movingTex);
}

void HidingTransparentMaterial::OnFirstFrame() { movingTex = GetComponent<MovingTexture>(); }

void HidingTransparentMaterial::OnBecameVisible() { Scroll(true); }

void HidingTransparentMaterial::OnBecameInvisible() { Scroll(false); }

void HidingTransparentMaterial::Scroll(bool scroll) {
  // Covers an object without a scroller, and a visibility callback that comes before OnFirstFrame
  // has filled movingTex.
  if (movingTex) movingTex->SetEnabled(scroll);
}

}  // namespace game
