/*
 * Slides a HUD panel between two fixed local positions at constant speed. Showing starts a slide
 * at once, while hiding goes through a routine that waits first; both end in Slide, which records
 * the end points and start time. OnFrame then computes the position from the elapsed time until
 * the end is reached.
 */
#include "missions/translating_panel.h"

#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

namespace {
// The engine's vector equality tolerance, as a single-precision value.
constexpr float kArrivedSqrDistance = 9.99999944e-11f;
}  // namespace

void TranslatingPanel::Describe(platform::TypeBuilder<TranslatingPanel>& t) {
  t.Setting("movingImmediatly", &TranslatingPanel::movingImmediatly);
  t.Setting("delayBeforeHide", &TranslatingPanel::delayBeforeHide);
  t.Setting("speed", &TranslatingPanel::speed);
  t.Readable("myTrans", &TranslatingPanel::myTrans);
  t.Readable("start", &TranslatingPanel::start);
  t.Readable("end", &TranslatingPanel::end);
  t.Readable("isMoving", &TranslatingPanel::isMoving);
  t.Readable("startTime", &TranslatingPanel::startTime);
  t.Readable("journeyLength", &TranslatingPanel::journeyLength);
  t.Message("Show", &TranslatingPanel::Show);
}

void TranslatingPanel::OnEnabled() {
  myTrans = &gameObject();
  if (movingImmediatly) Show(true);
}

void TranslatingPanel::Show(bool show) {
  if (show) Slide(kHidden, kRest);
  else StartRoutine(HudRaceSetInactive());
}

platform::Routine TranslatingPanel::HudRaceSetInactive() {
  co_await platform::Wait(delayBeforeHide);
  Slide(kRest, kHidden);
}

// Starts from the given position, not from where the panel is now, and replaces a slide in
// progress. Both callers pass two different positions, so journeyLength is never zero when OnFrame
// divides by it.
void TranslatingPanel::Slide(platform::Vec3 from, platform::Vec3 to) {
  start = from;
  end = to;
  startTime = static_cast<float>(world().time().time());
  journeyLength = platform::Distance(start, end);
  isMoving = true;
}

void TranslatingPanel::OnFrame() {
  if (!isMoving || !myTrans) return;
  const float elapsed = static_cast<float>(world().time().time()) - startTime;
  // The distance is 60 units, so at speed 100 the fraction after 0.3 s is 0.5 and the panel stands
  // at y = 30; it arrives after 0.6 s. Clamping stops a long frame from overshooting.
  const float fraction = platform::mathf::Clamp01(elapsed * speed / journeyLength);
  const platform::Vec3 position = start + (end - start) * fraction;
  myTrans->transform().SetLocalPosition(position);
  if ((position - end).SqrLength() < kArrivedSqrDistance) isMoving = false;
}

}  // namespace game
