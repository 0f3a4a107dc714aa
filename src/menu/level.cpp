/*
 * Settles a button's locked state once, on the first frame, from the preference store, then copies
 * it to the lock marks and the button. A press is only forwarded as a message.
 */
#include "menu/level.h"

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/data/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/core/world.h"

namespace game {

void Level::Describe(platform::TypeBuilder<Level>& t) {
  t.Setting("isLocked", &Level::isLocked);
  t.Setting("openingLevelName", &Level::openingLevelName);
  t.SceneName("levelName", &Level::levelName);
  t.Message("OnBtnLevel", &Level::OnBtnLevel);
}

void Level::OnFirstFrame() {
  // With openingLevelName "city" the key is "cityComplete": a stored 1 gives false, while a
  // missing key reads as 0 and gives true.
  if (isLocked) isLocked = platform::PrefsStore::Current().ReadInt(openingLevelName + kCompleteSuffix, 0) != 1;
  // Has to follow the read above: the marks and the button take isLocked as it is now, and later
  // changes to it do not reach them.
  ShowLockMarks();
  if (auto* button = GetComponent<platform::Button>()) button->interactable = !isLocked;
}

void Level::ShowLockMarks() {
  for (platform::GameObject* child : gameObject().children())
    if (child->name() == kLockChild) child->SetActive(isLocked);
}

void Level::OnBtnLevel() {
  static const platform::MessageName kPressed("OnBtnLevelPressed");
  platform::GameObject* main = world().FindWithTag("MAIN");
  if (!main) {
    platform::Log::Error("message OnBtnLevelPressed has no receiver: no object is tagged MAIN");
    return;
  }
  world().SendMessage(*main, kPressed, platform::Value(&gameObject()));
}

}  // namespace game
