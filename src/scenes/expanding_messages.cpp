#include "scenes/expanding_messages.h"

#include "platform/fields.h"

namespace game {

void ExpandingMessages::Describe(platform::TypeBuilder<ExpandingMessages>& t) {
  t.Setting("speed", &ExpandingMessages::speed);
  t.Setting("lifeTime", &ExpandingMessages::lifeTime);
  t.Setting("color", &ExpandingMessages::color);
  t.Readable("alpha", &ExpandingMessages::alpha);
}

void ExpandingMessages::OnFirstFrame() { StartRoutine(Live()); }

platform::Routine ExpandingMessages::Live() {
  rect_ = &transform();
  text_ = GetComponent<platform::Text>();
  rect_->SetLocalPosition(platform::Vec3::Zero());
  co_await platform::Wait(lifeTime);
  engine().Destroy(&gameObject());
}

void ExpandingMessages::OnFrame() {
  const float dt = engine().time().deltaTime();
  const float growth = dt * speed;
  rect_->SetLocalScale(rect_->localScale() + platform::Vec3{growth, growth, growth});
  alpha -= 0.5f * dt;
  // Past full transparency the opacity stays at 0 rather than going negative.
  if (text_) text_->color = {color.r, color.g, color.b, platform::mathf::Clamp01(alpha)};
}

}  // namespace game
