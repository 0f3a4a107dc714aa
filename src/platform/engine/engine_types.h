#pragma once
// Makes the engine's own component types known by name to scene files.

namespace platform {
void RegisterEngineTypes();
}
