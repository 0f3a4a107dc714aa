#pragma once
// Traffic and the world props, known by name to scene files and scenario steps.

namespace game {

void RegisterWorldTypes();

}  // namespace game
