#pragma once
// Sits on the menu's "MAIN" object and answers the level buttons'
// "OnBtnLevelPressed", which carries the pressed button's object, by turning
// that object into its level's index for the level selection.
// - The index is the place of the button's Level.levelName in the
//   selection's levelName list (its first place, when it is there twice).
// - An object without a Level, or a level name the list does not hold, gives
//   the list's length: an index outside the list, which loads the first level.
// - `selectLevel` is the selection to hand the index to; left out, the first
//   SelectLevelController of the scene (switched on or not) when this
//   receiver is created. Without one the press does nothing.
// The level selection's own operation takes an index and a message goes to
// one operation per component by its name, so this receiver is a component
// of its own rather than a second operation of the selection.

#include "menu/select_level_controller.h"
#include "platform/engine/behaviour.h"

namespace game {

class LevelButtonReceiver : public platform::Behaviour {
  KB_COMPONENT(LevelButtonReceiver)
 public:
  // Settings
  platform::Ref<SelectLevelController> selectLevel;

  void OnBtnLevelPressed(platform::GameObject* levelButton);

  void OnCreated() override;

 private:
  // The index the button's object stands for in the selection's list.
  int IndexOf(const platform::GameObject* levelButton) const;
};

}  // namespace game
