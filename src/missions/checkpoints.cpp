/*
 * Advances a chain by one step for each CheckpointTriggered message and passes the news on to the
 * main object. The running count is both the number passed and the index of the next checkpoint,
 * so the list order decides the route.
 */
#include "missions/checkpoints.h"

#include <string>

#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

namespace {
const platform::MessageName kCheckpointTriggered("CheckpointTriggered");
const platform::MessageName kFinishLineTriggered("FinishLineTriggered");
}  // namespace

void Checkpoints::Describe(platform::TypeBuilder<Checkpoints>& t) {
  t.Setting("checkpoints", &Checkpoints::checkpoints);
  t.Readable("main", &Checkpoints::main);
  t.Readable("countFindedCheckpoints", &Checkpoints::countFindedCheckpoints);
  t.Message("CheckpointTriggered", &Checkpoints::CheckpointTriggered);
}

void Checkpoints::OnFirstFrame() {
  main = world().FindWithTag("MAIN");
  if (!checkpoints.empty() && checkpoints[0]) checkpoints[0]->SetActive(true);
}

void Checkpoints::CheckpointTriggered() {
  ++countFindedCheckpoints;
  const auto count = static_cast<size_t>(countFindedCheckpoints);
  const bool more = count < checkpoints.size();
  // With three checkpoints, the first pass makes the count 1 and switches on index 1; the third
  // makes it 3, which is past the end, so the finish message goes out with "3".
  if (more && checkpoints[count]) checkpoints[count]->SetActive(true);
  if (main)
    world().SendMessage(*main, more ? kCheckpointTriggered : kFinishLineTriggered,
                         platform::Value(std::to_string(countFindedCheckpoints)),
                         platform::MessageMode::ReceiverExpected);
}

}  // namespace game
