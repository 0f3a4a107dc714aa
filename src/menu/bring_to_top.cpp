/*
 * Moves its element only on enabling, so a sibling placed last afterwards can cover it.
 */
#include "menu/bring_to_top.h"

namespace game {

void BringToTop::OnEnabled() { transform().SetAsLastSibling(); }

}  // namespace game
