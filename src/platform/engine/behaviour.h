#pragma once
// Behaviours: the game's own components. A behaviour is a component that can
// also reach the running engine, for what lies above the world: scene loads,
// quitting, input, audio, the interface and the other subsystems. A
// component that needs only its object, its world or the time derives from
// platform::Component (platform/core/component.h) or uses world().

#include "platform/core/component.h"
#include "platform/core/type.h"

namespace platform {

class Engine;

class Behaviour : public Component {
 public:
  // The engine whose world this behaviour lives in (platform/engine/engine.h
  // tells what it offers).
  Engine& engine() const;
};

}  // namespace platform
