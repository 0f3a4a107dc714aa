#include "scenes/floating_messages.h"

#include "platform/fields.h"

namespace game {

void FloatingMessages::Describe(platform::TypeBuilder<FloatingMessages>& t) {
  t.Setting("speed", &FloatingMessages::speed);
  t.Setting("lifeTime", &FloatingMessages::lifeTime);
  t.Readable("alpha", &FloatingMessages::alpha);
}

void FloatingMessages::OnFirstFrame() { StartRoutine(Live()); }

platform::Routine FloatingMessages::Live() {
  rect_ = &transform();
  text_ = GetComponent<platform::Text>();
  rect_->SetLocalPosition(platform::Vec3::Zero());
  co_await platform::Wait(lifeTime);
  engine().Destroy(&gameObject());
}

void FloatingMessages::OnFrame() {
  const float dt = engine().time().deltaTime();
  platform::Vec3 position = rect_->localPosition();
  position.y += dt * speed;
  rect_->SetLocalPosition(position);
  alpha -= dt;
  // Past full transparency the opacity stays at 0 rather than going negative.
  if (text_) text_->color = {1, 1, 1, platform::mathf::Clamp01(alpha)};
}

}  // namespace game
