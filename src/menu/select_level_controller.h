#pragma once
// The level-selection screen: a level's button hides the selection, shows
// the loading panel and loads that level's scene.
// - OnBtnLevelPressed(level) loads levelName[level]; an index outside the
//   list (negative, or the list's length and beyond) loads the first level.
// - With an empty list there is nothing to load: the selection stays as it
//   is, so the player is not left on a loading panel that never ends.
// - The level buttons send their own object rather than an index; a
//   LevelButtonReceiver on the "MAIN" object turns it into one. Keep this
//   component off the "MAIN" object, or the button's object would reach this
//   operation too and be refused as an index, with an error line.

#include <string>
#include <vector>

#include "platform/engine/behaviour.h"

namespace game {

class SelectLevelController : public platform::Behaviour {
  KB_COMPONENT(SelectLevelController)
 public:
  // Settings
  std::vector<std::string> levelName;
  platform::Ref<platform::GameObject> loadPanel;
  platform::Ref<platform::GameObject> selectPanel;

  void OnBtnLevelPressed(int level);
};

}  // namespace game
