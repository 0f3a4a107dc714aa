#include "menu/button_scale.h"

#include <algorithm>

#include "fuel/fuel_service.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

void ButtonScale::Describe(platform::TypeBuilder<ButtonScale>& t) {
  t.Setting("speedScale", &ButtonScale::speedScale);
  t.Readable("rt", &ButtonScale::rt);
  t.Readable("init", &ButtonScale::init);
  t.Readable("down", &ButtonScale::down);
  t.Message("OnWarn", &ButtonScale::OnWarn);
  t.Message("OnEmpty", &ButtonScale::OnEmpty);
  t.Message("OnFuelChanged01", &ButtonScale::OnFuelChanged01);
}

void ButtonScale::OnCreated() {
  warnSubscription_ = FuelService::OnWarn.SubscribeScoped([this](float secondsLeft) { OnWarn(secondsLeft); });
  emptySubscription_ = FuelService::OnEmpty.SubscribeScoped([this] { OnEmpty(); });
  changedSubscription_ = FuelService::OnFuelChanged01.SubscribeScoped([this](float f01) { OnFuelChanged01(f01); });
}

void ButtonScale::OnDestroyed() {
  // The handlers capture this, so they must be detached before the object goes away.
  warnSubscription_.Reset();
  emptySubscription_.Reset();
  changedSubscription_.Reset();
}

void ButtonScale::OnFirstFrame() {
  if (transform().hasRect()) rt = platform::Ref<platform::Transform>(&transform(), gameObject().handle());
}

void ButtonScale::OnFrame() {
  if (!rt) return;
  if (!init) {
    rt->SetLocalScale(platform::Vec3::One());
    return;
  }
  const float dt = std::min(world().time().unscaledDeltaTime(), kMaxFrameTime);
  platform::Vec3 scale = rt->localScale();
  if (scale.x < 1) down = false;
  if (scale.x > kTopScale) down = true;
  const float step = dt * speedScale;
  rt->SetLocalScale(down ? scale - platform::Vec3::One() * step : scale + platform::Vec3::One() * step);
}

void ButtonScale::OnWarn(float) { init = true; }

void ButtonScale::OnEmpty() { init = true; }

void ButtonScale::OnFuelChanged01(float f01) {
  if (f01 > kStopAboveLevel) init = false;
}

}  // namespace game
