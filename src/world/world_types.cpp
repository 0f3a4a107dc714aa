#include "world/world_types.h"

#include "platform/core/type.h"

namespace game {

void RegisterWorldTypes() {
}

}  // namespace game
