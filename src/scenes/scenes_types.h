#pragma once
// The play-scene components of the mission scene: their types known by name
// to scene files and scenario steps.

namespace game {

void RegisterScenesTypes();

}  // namespace game
