/*
 * Swaps the selection panel for the loading panel and requests the scene at the pressed index;
 * either panel may be unset.
 */
#include "menu/select_level_controller.h"

#include "platform/core/fields.h"
#include "platform/engine/engine.h"

namespace game {

void SelectLevelController::Describe(platform::TypeBuilder<SelectLevelController>& t) {
  t.SceneName("levelName", &SelectLevelController::levelName);
  t.Setting("loadPanel", &SelectLevelController::loadPanel);
  t.Setting("selectPanel", &SelectLevelController::selectPanel);
  t.Message("OnBtnLevelPressed", &SelectLevelController::OnBtnLevelPressed);
}

void SelectLevelController::OnBtnLevelPressed(int level) {
  if (levelName.empty()) return;
  if (selectPanel) selectPanel->SetActive(false);
  if (loadPanel) loadPanel->SetActive(true);
  // With 3 names, 0 to 2 are kept, while -1 and 3 become 0. The empty test above guarantees that
  // element 0 exists.
  const bool inList = level >= 0 && static_cast<size_t>(level) < levelName.size();
  engine().LoadScene(levelName[inList ? static_cast<size_t>(level) : 0]);
}

}  // namespace game
