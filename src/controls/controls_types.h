#pragma once
// The driving controls and the free-ride scene's components, known by name
// to scene files and scenario steps.

namespace game {

void RegisterControlsTypes();

}  // namespace game
