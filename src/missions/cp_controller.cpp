/*
 * Chooses one level by index and relays checkpoint messages to the chain inside it. SetLevel has
 * to run first, because it alone fills the reference that CheckpointTriggered forwards to; until
 * then, or when the level has no chain, the message is dropped.
 */
#include "missions/cp_controller.h"

#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

namespace {
const platform::MessageName kCheckpointTriggered("CheckpointTriggered");
}

void CpController::Describe(platform::TypeBuilder<CpController>& t) {
  t.Setting("levels", &CpController::levels);
  t.Setting("indexCurrentLevel", &CpController::indexCurrentLevel);
  t.Readable("checkpoints", &CpController::checkpoints);
  t.Message("SetLevel", &CpController::SetLevel);
  t.Message("CheckpointTriggered", &CpController::CheckpointTriggered);
}

void CpController::SetLevel(int _indexCurrentLevel) {
  indexCurrentLevel = _indexCurrentLevel;
  // Every level goes off before the chosen one goes on, so the previous level does not stay active
  // beside it.
  for (const auto& level : levels)
    if (level) level->SetActive(false);
  // An index outside the list chooses no level, rather than reading past it.
  const bool known = _indexCurrentLevel >= 0 && static_cast<size_t>(_indexCurrentLevel) < levels.size();
  platform::GameObject* chosen = known ? levels[static_cast<size_t>(_indexCurrentLevel)].get() : nullptr;
  if (chosen) chosen->SetActive(true);
  // The loop runs over a copy, since switching a child may run callbacks that change the child
  // list.
  for (platform::GameObject* child : std::vector<platform::GameObject*>(gameObject().children())) child->SetActive(false);
  platform::Transform* chain = chosen ? chosen->transform().Find("Checkpoints") : nullptr;
  checkpoints = chain ? &chain->gameObject() : nullptr;
}

void CpController::CheckpointTriggered() {
  if (checkpoints)
    world().SendMessage(*checkpoints, kCheckpointTriggered, {}, platform::MessageMode::ReceiverExpected);
}

}  // namespace game
