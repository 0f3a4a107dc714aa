/*
 * Raises the message by speed each second and lowers alpha by 1 a second, so 1 reaches 0 after one
 * second, with white as the colour.
 */
#include "scenes/floating_messages.h"

#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

void FloatingMessages::Describe(platform::TypeBuilder<FloatingMessages>& t) { t.Base<PopUpMessage>(); }

void FloatingMessages::OnFrame() {
  const float dt = world().time().deltaTime();
  platform::Vec3 position = rect_->localPosition();
  position.y += dt * speed;
  rect_->SetLocalPosition(position);
  alpha -= dt;
  ShowFaded(platform::Color::White());
}

}  // namespace game
