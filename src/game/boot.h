#pragma once
// Starts the game inside an engine: every component type known by name, and
// the objects that live for the whole run (made before the first scene).

namespace platform {
class Engine;
}

namespace game {
void Boot(platform::Engine& engine);
}
