#pragma once

namespace game {

// Makes the missions' components known to scene files and scenario steps.
void RegisterMissionsTypes();

}  // namespace game
