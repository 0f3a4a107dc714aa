#pragma once
// The interface crossed with a gamepad, as a menu is: a focus that the D-pad
// or the left stick moves between the widgets a press can reach, A pressing
// the focused one, B the back key.
// - The widgets in reach are the responding buttons, toggles and sliders
//   whose centre a press would reach (so what a panel covers is out of
//   reach); of these, the frontmost panel's: the siblings of the widget in
//   reach that is drawn last. Focus starts on that panel's first widget in
//   drawing order, and goes back there when the focused widget leaves reach.
// - A D-pad press, or a stick pushed past half-way, moves the focus once to
//   the nearest widget in that direction (nothing there: it stays). Left
//   and right on a focused slider move its value by a tenth of its range.
// - A on the focused widget presses it: a button's click, a toggle's flip.
//   B goes down and up as the back key (Input::kBackKey) in the same frame.
// - The focus shows while the pad was used last: from the first pad button
//   or push of the stick until the next touch or mouse press.
// - A component that drives with the pad calls TakePad() in its every-frame
//   call: the next frame's update then leaves the pad alone and shows no
//   focus (in a driving game, the stick steers and A brakes). A component
//   that reads the pad for its own use asks active() first, so that a press
//   that moved the focus does nothing else.
// Update() runs once a frame, after the pointer events and before the
// every-frame calls.

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {

class GameObject;
class Input;
class Interface;

class Navigation {
 public:
  Navigation(Interface& ui, Input& input) : ui_(ui), input_(input) {}

  void Update();
  void TakePad() { takenThisFrame_ = true; }
  // This frame's update answered the pad.
  bool active() const { return active_; }
  // The focused widget while the focus shows, or nullptr.
  GameObject* focused() const;
  // The widgets in reach now, in drawing order.
  std::vector<GameObject*> InReach() const;

 private:
  enum class Step { None, Up, Down, Left, Right };

  Step StepAsked();
  Step StickStep() const;
  // A pad button went down, or a stick or trigger is pushed past half-way.
  bool PadTouched() const;
  // Still a responding widget that a press at its centre reaches.
  bool StillInReach(GameObject& widget) const;
  void Move(Step step, const std::vector<GameObject*>& reach);
  void Press(GameObject& widget);

  Interface& ui_;
  Input& input_;
  Ref<GameObject> focus_;
  bool takenThisFrame_ = false;
  bool active_ = true;
  bool padUsed_ = false;
  Step stickHeld_ = Step::None;
};

}  // namespace platform
