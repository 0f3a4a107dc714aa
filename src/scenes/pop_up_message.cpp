/*
 * Runs a message's life as one routine, which also looks up the placement and the text used while
 * it fades.
 */
#include "scenes/pop_up_message.h"

#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

void PopUpMessage::Describe(platform::TypeBuilder<PopUpMessage>& t) {
  t.Setting("speed", &PopUpMessage::speed);
  t.Setting("lifeTime", &PopUpMessage::lifeTime);
  t.Readable("alpha", &PopUpMessage::alpha);
}

void PopUpMessage::OnFirstFrame() { StartRoutine(Live()); }

platform::Routine PopUpMessage::Live() {
  rect_ = &transform();
  text_ = GetComponent<platform::Text>();
  rect_->SetLocalPosition(platform::Vec3::Zero());
  co_await platform::Wait(lifeTime);
  world().Destroy(&gameObject());
}

void PopUpMessage::ShowFaded(platform::Color rgb) {
  // Clamps only what is shown: an alpha of -0.2 draws as 0 while the field keeps -0.2.
  if (text_) text_->color = {rgb.r, rgb.g, rgb.b, platform::mathf::Clamp01(alpha)};
}

}  // namespace game
