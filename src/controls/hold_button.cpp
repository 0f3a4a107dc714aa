/*
 * Tracks the fingers on a button by pointer id and fires one event at the first press and one at
 * the last release.
 */
#include "controls/hold_button.h"

#include <algorithm>

#include "platform/core/fields.h"

namespace game {

void HoldButton::Describe(platform::TypeBuilder<HoldButton>& t) {
  t.Setting("onDown", &HoldButton::onDown);
  t.Setting("onUp", &HoldButton::onUp);
  t.Readable("held", [](const HoldButton& b) { return b.held(); });
}

void HoldButton::OnPointerDown(platform::PointerEventData& data) {
  if (std::find(fingersDown_.begin(), fingersDown_.end(), data.pointerId) != fingersDown_.end()) return;
  fingersDown_.push_back(data.pointerId);
  if (fingersDown_.size() == 1) onDown.Invoke();
}

void HoldButton::OnPointerUp(platform::PointerEventData& data) {
  // A release from a finger that never pressed here erases nothing and so cannot fire onUp.
  if (std::erase(fingersDown_, data.pointerId) > 0 && fingersDown_.empty()) onUp.Invoke();
}

void HoldButton::OnDisabled() {
  if (!held()) return;
  // Cleared before onUp runs, so its handlers see held() as false and a late release does not fire
  // it twice.
  fingersDown_.clear();
  onUp.Invoke();
}

}  // namespace game
