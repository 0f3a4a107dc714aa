#pragma once
// Makes every component type of the game, and of the engine, known by name
// to scene files and scenario steps.

namespace game {
void RegisterAllTypes();
}
