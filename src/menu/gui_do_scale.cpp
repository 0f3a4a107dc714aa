/*
 * Starts one endless relative scale tween on the image's rectangle and keeps a reference to that
 * rectangle, which Pause later uses to find the object whose animations it holds.
 */
#include "menu/gui_do_scale.h"

#include "platform/core/fields.h"
#include "platform/tween/tweens.h"
#include "platform/ui/ui.h"
#include "platform/engine/engine.h"

namespace game {

void GuiDoScale::Describe(platform::TypeBuilder<GuiDoScale>& t) {
  t.Setting("scale", &GuiDoScale::scale);
  t.Readable("rectTransform", &GuiDoScale::rectTransform);
  t.Message("Pause", &GuiDoScale::Pause);
}

void GuiDoScale::OnFirstFrame() {
  auto* image = GetComponent<platform::Image>();
  if (!image || !image->transform().hasRect()) return;
  rectTransform = platform::Ref<platform::Transform>(&image->transform(), image->gameObject().handle());
  engine().tweens().Scale(*rectTransform, scale, kSwingSeconds,
                          {.relative = true, .loops = platform::Tweens::kEndless});
}

void GuiDoScale::Pause() {
  // Still unset when Pause arrives before the first frame or when no rectangle was found; the call
  // then does nothing.
  if (rectTransform) engine().tweens().Pause(rectTransform->gameObject());
}

}  // namespace game
