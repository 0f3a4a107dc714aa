/*
 * Walks an object tree depth first, building its copy and recording each original's counterpart.
 */
#include "platform/core/clone.h"

#include "platform/core/world.h"

namespace platform {

void CloneMap::Build(const GameObject& from, GameObject& to) {
  map_[&from] = &to;
  for (const auto& c : from.components()) {
    // Skipped parts get no map entry, so Map returns null for them.
    if (c->destroying_) continue;
    Component* made = to.AddComponent(c->type());
    made->enabled_ = c->enabled_;
    map_[c.get()] = made;
  }
  for (GameObject* child : from.children()) {
    if (child->destroyRequested()) continue;
    GameObject* copy = to.world().CreateObject(child->name(), &to);
    Build(*child, *copy);
  }
}

}  // namespace platform
