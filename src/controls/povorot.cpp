/*
 * Counts a timer down by the frame time and flips the target's active state when it runs out,
 * starting lit at every enable.
 */
#include "controls/povorot.h"

#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

void Povorot::Describe(platform::TypeBuilder<Povorot>& t) {
  t.Setting("speed", &Povorot::speed);
  t.Setting("target", &Povorot::target);
  t.Readable("timer", &Povorot::timer);
  t.Readable("isLightsEnabled", [](const Povorot& p) { return p.isLightsEnabled(); });
  t.Message("SetLightsEnabled", &Povorot::SetLightsEnabled);
}

void Povorot::SetLightsEnabled(bool value) {
  if (target) target->SetActive(value);
}

bool Povorot::isLightsEnabled() const { return target && target->activeSelf(); }

void Povorot::OnEnabled() {
  timer = speed;
  SetLightsEnabled(true);
}

void Povorot::OnFirstFrame() { timer = speed; }

void Povorot::OnFrame() {
  if (!target) return;
  timer -= world().time().deltaTime();
  if (timer > 0) return;
  // Restarts from the full interval without carrying the overshoot: at speed 0.5 with frames of
  // 0.2 s, the flip comes after 0.6 s.
  timer = speed;
  target->SetActive(!target->activeSelf());
}

void Povorot::OnDisabled() { SetLightsEnabled(false); }

}  // namespace game
