/*
 * Collects key, axis and touch reports as they arrive and holds them as the state a frame reads.
 * The setters change that state at once, except that a release following its press within the same
 * frame is only noted. EndFrame carries out the noted releases and resets what lasts a single
 * frame, so it must run once per frame, after all readers. Touches are kept twice: tracked_ has
 * the bookkeeping, and touches_ is the plain copy rebuilt from it after changes.
 */
#include "platform/ui/input.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform {

// ---- keys ----------------------------------------------------------------------

void Input::SetKeyDown(std::string_view key) {
  auto it = keys_.find(key);
  if (it == keys_.end()) it = keys_.emplace(std::string(key), KeyState{}).first;
  KeyState& state = it->second;
  // A repeated down of a held key is no new press. If its release is still waiting, though, the
  // key counts as pressed again and the release is dropped.
  if (state.held && !state.upAfterThisFrame) return;
  state.held = true;
  state.down = true;
  state.upAfterThisFrame = false;
}

void Input::SetKeyUp(std::string_view key) {
  auto it = keys_.find(key);
  if (it == keys_.end() || !it->second.held) return;
  KeyState& state = it->second;
  if (state.down) {
    // No frame has ended with the key down yet: let one frame see it held.
    state.upAfterThisFrame = true;
    return;
  }
  state.held = false;
  state.up = true;
}

const Input::KeyState* Input::Find(std::string_view key) const {
  auto it = keys_.find(key);
  return it == keys_.end() ? nullptr : &it->second;
}

bool Input::GetKeyDown(std::string_view key) const {
  const KeyState* state = Find(key);
  return state && state->down;
}

bool Input::GetKey(std::string_view key) const {
  const KeyState* state = Find(key);
  return state && state->held;
}

bool Input::GetKeyUp(std::string_view key) const {
  const KeyState* state = Find(key);
  return state && state->up;
}

// ---- axes ----------------------------------------------------------------------

void Input::SetAxis(std::string_view axis, float value) {
  if (!std::isfinite(value)) value = 0;
  auto it = axes_.find(axis);
  if (it == axes_.end()) axes_.emplace(std::string(axis), value);
  else it->second = value;
}

float Input::GetAxis(std::string_view axis) const {
  auto it = axes_.find(axis);
  return it == axes_.end() ? 0 : it->second;
}

// ---- touches -------------------------------------------------------------------

const Touch& Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) throw std::out_of_range("no touch " + std::to_string(index));
  return touches_[static_cast<size_t>(index)];
}

Input::TrackedTouch* Input::FindTouch(int fingerId) {
  // Skipping touches that have ended or are about to lets a finger id be used again at once, while
  // the old touch is still listed.
  for (TrackedTouch& t : tracked_)
    if (t.touch.fingerId == fingerId && t.touch.phase != TouchPhase::Ended && !t.endAfterThisFrame) return &t;
  return nullptr;
}

void Input::TouchBegan(int fingerId, Vec2 position) {
  if (FindTouch(fingerId)) return TouchMoved(fingerId, position);
  tracked_.push_back({Touch{fingerId, position, {}, TouchPhase::Began}, false, {}});
  RebuildTouchView();
}

void Input::TouchMoved(int fingerId, Vec2 position) {
  TrackedTouch* t = FindTouch(fingerId);
  if (!t) return;
  Touch& touch = t->touch;
  // A touch in its first frame stays Began with a zero delta; only its position follows the
  // finger.
  if (touch.phase != TouchPhase::Began) {
    // Several moves in one frame add up, so the delta covers the whole frame.
    touch.deltaPosition += position - touch.position;
    if (touch.deltaPosition != Vec2{}) touch.phase = TouchPhase::Moved;
  }
  touch.position = position;
  RebuildTouchView();
}

void Input::TouchEnded(int fingerId, Vec2 position) {
  TrackedTouch* t = FindTouch(fingerId);
  if (!t) return;
  // Ending it now would hide Began from the frame, so the lift and its position wait for EndFrame.
  if (t->touch.phase == TouchPhase::Began) {
    t->endAfterThisFrame = true;
    t->endPosition = position;
    return;
  }
  t->touch.deltaPosition += position - t->touch.position;
  t->touch.position = position;
  t->touch.phase = TouchPhase::Ended;
  RebuildTouchView();
}

void Input::RebuildTouchView() {
  touches_.clear();
  for (const TrackedTouch& t : tracked_) touches_.push_back(t.touch);
}

// ---- the frame's end -----------------------------------------------------------

void Input::EndFrame() {
  for (auto& [name, state] : keys_) {
    state.down = false;
    state.up = false;
    // Comes after the flags are cleared, so that this up survives for the next frame to read.
    if (state.upAfterThisFrame) {
      state.upAfterThisFrame = false;
      state.held = false;
      state.up = true;
    }
  }
  // Has to come before the loop: touches the loop marks Ended must stay for one more frame.
  std::erase_if(tracked_, [](const TrackedTouch& t) { return t.touch.phase == TouchPhase::Ended; });
  for (TrackedTouch& t : tracked_) {
    Touch& touch = t.touch;
    if (t.endAfterThisFrame) {
      t.endAfterThisFrame = false;
      // A touch last at (10, 10) and lifted at (14, 10) ends with a delta of (4, 0).
      touch.deltaPosition = t.endPosition - touch.position;
      touch.position = t.endPosition;
      touch.phase = TouchPhase::Ended;
    } else {
      touch.deltaPosition = {};
      touch.phase = TouchPhase::Stationary;
    }
  }
  RebuildTouchView();
}

}  // namespace platform
