/*
 * Moves a focus among the widgets on screen by gamepad and presses the focused one. Each Update
 * turns stick and buttons into at most one step, checks that the focus can still be reached, then
 * moves or presses. padUsed_ decides whether the focus shows: the pad sets it and a touch clears
 * it, while focus_ itself may live on hidden.
 */
#include "platform/ui/navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/ui/gamepad.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

namespace platform {
namespace {

constexpr float kStickPush = 0.5f;
constexpr float kSliderStep = 0.1f;  // of the slider's range
// How much a widget off to the side counts against it, beside its distance ahead.
constexpr float kSidewaysWeight = 2;

template <class W> W* Responding(GameObject& object) {
  W* widget = object.GetComponent<W>();
  return widget && widget->isActiveAndEnabled() && widget->interactable ? widget : nullptr;
}

bool IsWidget(GameObject& object) {
  return Responding<Button>(object) || Responding<Toggle>(object) || Responding<Slider>(object);
}

}  // namespace

void Navigation::Update() {
  // The flag is used up here, so it must be set again before each Update that is to stay inactive.
  active_ = !takenThisFrame_;
  takenThisFrame_ = false;
  if (input_.touchCount() > 0) padUsed_ = false;
  if (!active_) {
    focus_.reset();
    // Forgetting the held direction makes a stick still pushed count as a new push once navigation
    // is active again.
    stickHeld_ = Step::None;
    if (PadTouched()) padUsed_ = true;
    return;
  }
  // Asked before the early return below, because StepAsked also has to notice when the stick is
  // let go.
  const Step step = StepAsked();
  const bool press = input_.GetKeyDown(pad::kA);
  const bool touched = step != Step::None || PadTouched();
  // The widgets in reach are looked for only when the pad asks, or when the
  // focus shown has gone out of reach: most frames of a mouse player's menu
  // cost nothing here.
  if (!touched && (!padUsed_ || (focus_ && StillInReach(*focus_)))) return;
  const std::vector<GameObject*> reach = InReach();
  if (focus_ && std::find(reach.begin(), reach.end(), focus_.get()) == reach.end()) focus_.reset();
  // The first use of the pad shows where the focus is, and does nothing else.
  const bool shown = padUsed_ && focus_;
  if (!focus_ && !reach.empty()) focus_ = reach.front();
  if (touched) padUsed_ = true;
  if (shown && step != Step::None) Move(step, reach);
  // Runs after Move, so a step and a press in the same frame press the newly focused widget.
  if (shown && press) Press(*focus_);
  if (input_.GetKeyDown(pad::kB)) {
    // Down and up together make a full key press: Input keeps the key held for one frame and
    // releases it in the next.
    input_.SetKeyDown(Input::kBackKey);
    input_.SetKeyUp(Input::kBackKey);
  }
}

GameObject* Navigation::focused() const { return active_ && padUsed_ ? focus_.get() : nullptr; }

std::vector<GameObject*> Navigation::InReach() const {
  std::vector<GameObject*> widgets;
  for (const DrawnElement& element : ui_.DrawList())
    if (IsWidget(*element.object) && ui_.HitTest(*element.object)) widgets.push_back(element.object);
  if (widgets.empty()) return widgets;
  // Only siblings of the last reachable widget in the draw list are kept, so the focus cannot
  // wander to widgets under another parent.
  const GameObject* panel = widgets.back()->parent();
  std::erase_if(widgets, [panel](const GameObject* w) { return w->parent() != panel; });
  return widgets;
}

bool Navigation::StillInReach(GameObject& widget) const { return IsWidget(widget) && ui_.HitTest(widget); }

bool Navigation::PadTouched() const {
  return pad::AnyButtonDown(input_) || StickStep() != Step::None ||
         pad::ReadPadAxis(input_, pad::kLeftTrigger) > kStickPush || pad::ReadPadAxis(input_, pad::kRightTrigger) > kStickPush;
}

Navigation::Step Navigation::StepAsked() {
  const Step stick = StickStep();
  // A held stick steps once; it steps again after returning to the middle or on changing
  // direction.
  const bool pushed = stick != Step::None && stick != stickHeld_;
  stickHeld_ = stick;
  if (pushed) return stick;
  if (input_.GetKeyDown(pad::kUp)) return Step::Up;
  if (input_.GetKeyDown(pad::kDown)) return Step::Down;
  if (input_.GetKeyDown(pad::kLeft)) return Step::Left;
  if (input_.GetKeyDown(pad::kRight)) return Step::Right;
  return Step::None;
}

Navigation::Step Navigation::StickStep() const {
  const float x = input_.GetAxis(pad::kLeftX), y = input_.GetAxis(pad::kLeftY);
  if (std::max(std::abs(x), std::abs(y)) < kStickPush) return Step::None;
  // An exact diagonal counts as vertical: 0.6 on both axes gives Up.
  if (std::abs(x) > std::abs(y)) return x > 0 ? Step::Right : Step::Left;
  return y > 0 ? Step::Up : Step::Down;
}

void Navigation::Move(Step step, const std::vector<GameObject*>& reach) {
  if (!focus_) return;
  const Vec2 direction = step == Step::Up ? Vec2{0, 1} : step == Step::Down ? Vec2{0, -1}
                         : step == Step::Left ? Vec2{-1, 0} : Vec2{1, 0};
  // Left and right change a focused slider instead of leaving it; with a range of 0 to 5 each step
  // is 0.5. Up and down still move the focus.
  if (Slider* slider = Responding<Slider>(*focus_); slider && direction.y == 0) {
    slider->SetValue(slider->value + direction.x * kSliderStep * (slider->maxValue - slider->minValue));
    return;
  }
  const Vec2 from = ui_.ScreenCentreOf(*focus_);
  GameObject* best = nullptr;
  float bestScore = std::numeric_limits<float>::infinity();
  for (GameObject* widget : reach) {
    if (widget == focus_.get()) continue;
    const Vec2 offset = ui_.ScreenCentreOf(*widget) - from;
    // The dot product is the distance along the step, and the cross product below is the distance
    // off its line.
    const float ahead = offset.x * direction.x + offset.y * direction.y;
    if (ahead <= 0.5f) continue;
    const float sideways = std::abs(offset.x * direction.y - offset.y * direction.x);
    // The lowest score wins: 100 ahead and 10 aside scores 120, beating 60 ahead and 40 aside at
    // 140.
    const float score = ahead + kSidewaysWeight * sideways;
    if (score < bestScore) {
      bestScore = score;
      best = widget;
    }
  }
  // With nothing ahead the focus stays where it is; there is no wrapping round.
  if (best) focus_ = best;
}

void Navigation::Press(GameObject& widget) {
  if (Button* button = Responding<Button>(widget)) return button->Press();
  if (Toggle* toggle = Responding<Toggle>(widget)) toggle->Press();
}

}  // namespace platform
