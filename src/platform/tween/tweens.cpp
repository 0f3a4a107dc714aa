/*
 * Starting a tween only records it: the target's present value, the end value and the frame number
 * go into one list, and the target is not written yet. Update then adds the frame's time to each
 * tween that is due, and Apply works out leg, progress and value afresh from the total. Stopping
 * or finishing just sets a flag; flagged entries leave the list in the sweep that closes Update,
 * so lookups before then have to skip them.
 */
#include "platform/tween/tweens.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

namespace platform {

namespace {

// Frame times are floats: sixty frames of 1/60 s add up to a hair over 1 s.
// A leg that has run to within a millionth of its length has ended.
constexpr double kLegTolerance = 1e-6;

// The tolerance grows with the count, as the summed error does: 0.9999995 becomes 1, and near 100
// legs anything within 0.0001 snaps.
double SnappedToWholeLegs(double legs) {
  const double whole = std::round(legs);
  return std::fabs(legs - whole) <= kLegTolerance * std::max(1.0, whole) ? whole : legs;
}

// Hands back the end points themselves, so a finished tween leaves no interpolation rounding in
// its target.
Vec3 Between(Vec3 from, Vec3 to, float t) {
  if (t <= 0) return from;
  if (t >= 1) return to;
  return LerpUnclamped(from, to, t);
}

}  // namespace

float Evaluate(Ease ease, float t) {
  t = mathf::Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    // For example, 0.25 gives 0.0625 * 2.5 = 0.15625.
    case Ease::InOutSmooth: return t * t * (3 - 2 * t);
  }
  return t;
}

// ---- starting ----------------------------------------------------------------

Tweens::Tween Tweens::Make(Property property, Handle object, float duration, TweenOptions options) {
  Tween tween;
  tween.property = property;
  tween.object = object;
  tween.duration = duration;
  tween.options = options;
  return tween;
}

Tweens::Tween Tweens::OfRect(Property property, Transform& rect, float duration, TweenOptions options) {
  Tween tween = Make(property, rect.gameObject().handle(), duration, options);
  tween.rect = Ref<Transform>(&rect, tween.object);
  return tween;
}

TweenHandle Tweens::Scale(Transform& rect, Vec3 to, float duration, TweenOptions options) {
  return Start(OfRect(Property::Scale, rect, duration, options), rect.localScale(), to);
}

TweenHandle Tweens::Move(Transform& rect, Vec2 to, float duration, TweenOptions options) {
  const Vec2 at = rect.anchoredPosition();
  return Start(OfRect(Property::Position, rect, duration, options), {at.x, at.y, 0}, {to.x, to.y, 0});
}

// The alpha travels in x of the vectors; rect stays unset, which is why TargetAlive picks the
// reference by property.
TweenHandle Tweens::Fade(GroupOpacity& group, float to, float duration, TweenOptions options) {
  Tween tween = Make(Property::Alpha, group.gameObject().handle(), duration, options);
  tween.opacity = Ref<GroupOpacity>(&group);
  return Start(std::move(tween), {group.alpha, 0, 0}, {to, 0, 0});
}

TweenHandle Tweens::Start(Tween tween, Vec3 current, Vec3 to) {
  // Ids begin at 1, so a default TweenHandle, whose id is 0, matches no tween.
  tween.id = nextId_++;
  tween.from = current;
  tween.to = tween.options.relative ? current + to : to;
  // A count of 0 or -5 becomes 1, but -1 is kEndless and has to pass.
  if (tween.options.loops < 1 && tween.options.loops != kEndless) tween.options.loops = 1;
  tween.startFrame = world_.time().frameCount();
  tweens_.push_back(std::move(tween));
  return {tweens_.back().id};
}

// ---- per object --------------------------------------------------------------

template <class F> int Tweens::ForEachOf(const GameObject& object, F&& f) {
  int touched = 0;
  for (Tween& tween : tweens_) {
    if (tween.over || tween.object != object.handle()) continue;
    f(tween);
    ++touched;
  }
  return touched;
}

int Tweens::Pause(const GameObject& object) {
  return ForEachOf(object, [](Tween& tween) { tween.paused = true; });
}

int Tweens::Resume(const GameObject& object) {
  return ForEachOf(object, [](Tween& tween) { tween.paused = false; });
}

int Tweens::Stop(const GameObject& object) {
  return ForEachOf(object, [](Tween& tween) { tween.over = true; });
}

void Tweens::Stop(TweenHandle handle) {
  for (Tween& tween : tweens_)
    if (tween.id == handle.id) tween.over = true;
}

const Tweens::Tween* Tweens::Find(TweenHandle handle) const {
  // The pointer returned leads into tweens_ and holds only until the list next grows or is swept.
  for (const Tween& tween : tweens_)
    if (tween.id == handle.id && !tween.over && TargetAlive(tween)) return &tween;
  return nullptr;
}

bool Tweens::IsRunning(TweenHandle handle) const { return Find(handle) != nullptr; }

bool Tweens::IsPaused(TweenHandle handle) const {
  const Tween* tween = Find(handle);
  return tween && tween->paused;
}

size_t Tweens::runningCount() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [this](const Tween& tween) {
    return !tween.over && TargetAlive(tween);
  }));
}

// ---- the update --------------------------------------------------------------

void Tweens::Update() {
  const Time& time = world_.time();
  for (Tween& tween : tweens_) {
    if (tween.over) continue;
    // Tested before the pause, so a paused tween whose target is gone is dropped too.
    if (!TargetAlive(tween)) {
      tween.over = true;
      continue;
    }
    if (tween.paused || tween.startFrame == time.frameCount()) continue;
    tween.elapsed += tween.options.unscaledTime ? time.unscaledDeltaTime() : time.deltaTime();
    Apply(tween);
  }
  // Erasing waits until the loop is done, as it shifts the elements the loop walks over.
  std::erase_if(tweens_, [](const Tween& tween) { return tween.over; });
}

void Tweens::Apply(Tween& tween) {
  // Keeps a zero duration out of the division below; even an endless tween ends here.
  if (tween.duration <= 0) {
    Write(tween, tween.to);
    tween.over = true;
    return;
  }
  const bool endless = tween.options.loops == kEndless;
  const double legs = SnappedToWholeLegs(tween.elapsed / tween.duration);
  long long leg = 0;
  double progress = 1;
  // With 2 loops of 1 s, 2.3 s gives leg 1 at progress 1: a backward leg run to its end, so the
  // target lands on the start value however far the last frame overshot.
  if (!endless && legs >= tween.options.loops) {
    leg = tween.options.loops - 1;
    tween.over = true;
  } else {
    leg = static_cast<long long>(std::floor(legs));
    progress = legs - static_cast<double>(leg);
  }
  const float eased = Evaluate(tween.options.ease, static_cast<float>(progress));
  // Odd legs run backward: 1.25 s into 1 s legs is leg 1 at 0.25, which the default ease makes
  // 0.15625 of the way from the end value to the start.
  const bool back = leg % 2 == 1;
  Write(tween, back ? Between(tween.to, tween.from, eased) : Between(tween.from, tween.to, eased));
}

bool Tweens::TargetAlive(const Tween& tween) const {
  return tween.property == Property::Alpha ? static_cast<bool>(tween.opacity) : static_cast<bool>(tween.rect);
}

// Uses the target without testing it, so TargetAlive must have held just before, as Update sees
// to.
void Tweens::Write(Tween& tween, Vec3 value) {
  switch (tween.property) {
    case Property::Scale: tween.rect->SetLocalScale(value); break;
    case Property::Position: tween.rect->SetAnchoredPosition({value.x, value.y}); break;
    case Property::Alpha: tween.opacity->alpha = value.x; break;
  }
}

}  // namespace platform
