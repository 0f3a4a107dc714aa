#include "game/game_types.h"

namespace game {

void RegisterAllTypes() {}

}  // namespace game
