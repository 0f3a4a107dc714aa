#pragma once
// The garage's components, known by name to scene files and scenario steps.

namespace game {

void RegisterGarageTypes();

}  // namespace game
