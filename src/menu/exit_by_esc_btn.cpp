/*
 * Polls one key each frame and turns its press into a scene load; the scene's name is a scene
 * setting.
 */
#include "menu/exit_by_esc_btn.h"

#include "platform/core/fields.h"
#include "platform/ui/input.h"
#include "platform/engine/engine.h"

namespace game {

void ExitByEscBtn::Describe(platform::TypeBuilder<ExitByEscBtn>& t) {
  t.SceneName("exitLevel", &ExitByEscBtn::exitLevel);
}

void ExitByEscBtn::OnFrame() {
  if (engine().input().GetKeyDown("Escape")) engine().LoadScene(exitLevel);
}

}  // namespace game
