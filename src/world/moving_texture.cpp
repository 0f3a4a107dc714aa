/*
 * Turns the game's running time into a texture offset once a frame, on a renderer looked up on the
 * first frame.
 */
#include "world/moving_texture.h"

#include "platform/core/fields.h"
#include "platform/render/rendering.h"
#include "platform/core/world.h"

namespace game {

void MovingTexture::Describe(platform::TypeBuilder<MovingTexture>& t) {
  t.Setting("scrollSpeed", &MovingTexture::scrollSpeed);
  t.Readable("rend", &MovingTexture::rend);
}

void MovingTexture::OnFirstFrame() { rend = GetComponent<platform::Renderer>(); }

void MovingTexture::OnFrame() {
  platform::Renderer* renderer = rend.get();
  if (!renderer || !renderer->enabled()) return;
  // Worked out from the total time, not summed up frame by frame: at speed 0.5 after 4 s it is -2.
  const float offset = -scrollSpeed * static_cast<float>(world().time().time());
  renderer->material().SetTextureOffset(platform::Material::kMainTexture, {0, offset});
}

}  // namespace game
