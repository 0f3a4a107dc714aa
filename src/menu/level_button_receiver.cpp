/*
 * Looks the pressed button's level name up in the selection's list and calls the selection
 * directly with the resulting index.
 */
#include "menu/level_button_receiver.h"

#include <algorithm>

#include "menu/level.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

void LevelButtonReceiver::Describe(platform::TypeBuilder<LevelButtonReceiver>& t) {
  t.Setting("selectLevel", &LevelButtonReceiver::selectLevel);
  t.Message("OnBtnLevelPressed", &LevelButtonReceiver::OnBtnLevelPressed);
}

void LevelButtonReceiver::OnCreated() {
  if (!selectLevel) selectLevel = world().FindObjectOfType<SelectLevelController>(true);
}

void LevelButtonReceiver::OnBtnLevelPressed(platform::GameObject* levelButton) {
  if (selectLevel) selectLevel->OnBtnLevelPressed(IndexOf(levelButton));
}

int LevelButtonReceiver::IndexOf(const platform::GameObject* levelButton) const {
  // Keeps the dereference below valid even if a future caller does not test selectLevel first, as
  // OnBtnLevelPressed does.
  if (!selectLevel) return 0;
  const std::vector<std::string>& names = selectLevel->levelName;
  const Level* level = levelButton ? levelButton->GetComponent<Level>() : nullptr;
  // Using end() as the fallback gives a null object, an object without a Level and an unknown name
  // the same result: with 3 names the index is 3, one past the last.
  const auto found = level ? std::find(names.begin(), names.end(), level->levelName) : names.end();
  return static_cast<int>(found - names.begin());
}

}  // namespace game
