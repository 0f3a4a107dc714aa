#pragma once
// A traffic light that stands firm until the player's car hits it, and from
// then on is a loose body that can be pushed over.
// - The first collision with an object tagged "Player" sets `triggered` and
//   adds a RigidBody with the engine's defaults (so it slides and turns
//   when pushed, and its drag brings it to rest). A light that already
//   carries a body (a designer gave it one) keeps that one.
// - Later collisions, and collisions with anything else, change nothing: the
//   change happens once and never reverses.
// Sits on the light's object, beside its solid collider.

#include "platform/engine/behaviour.h"

namespace game {

class svetofor : public platform::Behaviour {
  KB_COMPONENT(svetofor)
 public:
  // State
  bool triggered = false;

  void OnCollision(const platform::Collision& collision) override;
};

}  // namespace game
