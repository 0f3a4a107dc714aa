/*
 * Adds an equal amount to each axis of the scale every frame and lowers alpha by 0.5 a second, so
 * 1 reaches 0 after two seconds.
 */
#include "scenes/expanding_messages.h"

#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

void ExpandingMessages::Describe(platform::TypeBuilder<ExpandingMessages>& t) {
  t.Base<PopUpMessage>();
  t.Setting("color", &ExpandingMessages::color);
}

void ExpandingMessages::OnFrame() {
  const float dt = world().time().deltaTime();
  const float growth = dt * speed;
  rect_->SetLocalScale(rect_->localScale() + platform::Vec3{growth, growth, growth});
  alpha -= 0.5f * dt;
  ShowFaded(color);
}

}  // namespace game
