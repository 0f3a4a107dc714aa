#include "menu/bring_to_top.h"
#include "platform/core/world.h"

namespace game {

void BringToTop::OnEnabled() { transform().SetAsLastSibling(); }

}  // namespace game
