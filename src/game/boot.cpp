#include "game/boot.h"

#include "game/game_types.h"
#include "platform/engine.h"

namespace game {

void Boot(platform::Engine&) { RegisterAllTypes(); }

}  // namespace game
