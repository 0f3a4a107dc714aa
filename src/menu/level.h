#pragma once
// A level button: locked until the level that opens it is stored as
// complete, and when pressed it hands its own object to the "MAIN" object.
// - On its first frame a button set locked reads openingLevelName +
//   "Complete" and opens only for a stored 1; any other value, or none,
//   keeps it locked. A button set unlocked stays unlocked without reading.
// - Its direct children named "Lock" show exactly while it is locked, and
//   the button on its object responds exactly while it is not.
// - OnBtnLevel sends "OnBtnLevelPressed" with the button's object to the
//   object tagged "MAIN", a receiver expected: with nobody to answer (or no
//   such object) an error line is logged and nothing else happens.

#include <string>

#include "platform/engine/behaviour.h"

namespace game {

class Level : public platform::Behaviour {
  KB_COMPONENT(Level)
 public:
  static constexpr const char* kCompleteSuffix = "Complete";
  static constexpr const char* kLockChild = "Lock";

  // Settings
  bool isLocked = false;
  std::string openingLevelName;
  std::string levelName;

  void OnBtnLevel();

  void OnFirstFrame() override;

 private:
  void ShowLockMarks();
};

}  // namespace game
