/*
 * Drives a tagged car through chains of trigger volumes and checks which checkpoint is switched
 * on, what the object tagged MAIN hears, and how a controller picks one chain among several
 * levels. A pass switches the current checkpoint off and the next one on, and the running count
 * goes out as text. The car is placed by x alone, so the order of the drives decides what is
 * counted.
 */
#include "missions/checkpoints.h"

#include <gtest/gtest.h>

#include "missions/checkpoint.h"
#include "missions/cp_controller.h"
#include "trigger_fixture.h"
#include "platform/core/world.h"

namespace {

using missions_testing::MessageLog;
using missions_testing::TriggerWorld;
using platform::GameObject;
using Heard = std::vector<std::string>;

// MAIN (MessageLog) and a chain of checkpoints 10 m apart, all switched off.
class ChainTest : public TriggerWorld {
 public:
  void SetUp() override {
    GameObject* main = engine.CreateObject("Main");
    main->SetTag("MAIN");
    log = main->AddComponent<MessageLog>();
    // The log has already written down its own creation and enabling; emptying it lets the tests
    // compare the list with the chain's messages alone.
    log->heard.clear();
    car = Car("Car", "Player", -20);
    chainObject = Chain("Chain", 3, 10);
    Frames(1);
  }

  // The object stays inactive until its list is filled, so the chain first wakes with its
  // checkpoints in place. Each call also points the chain field at the newest chain. With count 3
  // and firstX 10 they stand at x = 10, 20 and 30.
  GameObject* Chain(const std::string& name, int count, float firstX, GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject(name, parent);
    o->SetActive(false);
    chain = o->AddComponent<game::Checkpoints>();
    for (int i = 0; i < count; ++i) {
      GameObject* cp = engine.CreateObject("Cp" + std::to_string(i), o);
      cp->transform().SetPosition({firstX + 10.0f * static_cast<float>(i), 0, 0});
      Volume(cp);
      cp->AddComponent<game::Checkpoint>();
      cp->SetActive(false);
      chain->checkpoints.push_back(cp);
    }
    o->SetActive(true);
    return o;
  }
  GameObject* Cp(int i) const { return chain->checkpoints[static_cast<size_t>(i)].get(); }

  MessageLog* log = nullptr;
  GameObject* chainObject = nullptr;
  game::Checkpoints* chain = nullptr;
};

TEST_F(ChainTest, PassingThreeCheckpointsReportsTheCountsThenTheFinishLine) {
  EXPECT_TRUE(Cp(0)->activeSelf());
  EXPECT_FALSE(Cp(1)->activeSelf());
  Drive(10);
  EXPECT_FALSE(Cp(0)->activeSelf());
  EXPECT_TRUE(Cp(0)->GetComponent<game::Checkpoint>()->isTriggered);
  EXPECT_TRUE(Cp(1)->activeSelf());
  EXPECT_EQ(log->heard, (Heard{"CheckpointTriggered 1"}));
  Drive(30);  // the third is still off: driving through it counts for nothing
  EXPECT_EQ(log->heard.size(), 1u);
  // The car already stands at 30, so it must go back through 20, which switches the third on, and
  // then enter 30 anew. The last pass is reported as the finish line instead of as a checkpoint.
  Drive(20);
  Drive(30);
  EXPECT_EQ(log->heard, (Heard{"CheckpointTriggered 1", "CheckpointTriggered 2", "FinishLineTriggered 3"}));
  EXPECT_EQ(chain->countFindedCheckpoints, 3);
  EXPECT_EQ(chain->main->name(), "Main");
}

TEST_F(ChainTest, OnlyThePlayersCarPassesACheckpoint) {
  GameObject* traffic = Car("Traffic", "car", -30);
  Drive(traffic, 10);
  EXPECT_TRUE(Cp(0)->activeSelf());
  EXPECT_FALSE(Cp(0)->GetComponent<game::Checkpoint>()->isTriggered);
  EXPECT_TRUE(log->heard.empty());
}

TEST_F(ChainTest, TheControllerSwitchesLevelsAndForwardsPassesToTheChosenChain) {
  GameObject* controllerObject = engine.CreateObject("Levels");
  auto* controller = controllerObject->AddComponent<game::CpController>();
  GameObject* ownChild = engine.CreateObject("Decor", controllerObject);
  std::vector<game::Checkpoints*> chains;
  for (int level = 0; level < 2; ++level) {
    GameObject* levelObject = engine.CreateObject("Level" + std::to_string(level));
    Chain("Checkpoints", 2, 100.0f * static_cast<float>(level + 1), levelObject);
    // The next Chain() call overwrites the field, so each level's chain is kept here.
    chains.push_back(chain);
    controller->levels.push_back(levelObject);
  }
  Frames(1);

  controller->SetLevel(1);
  EXPECT_EQ(controller->indexCurrentLevel, 1);
  EXPECT_FALSE(controller->levels[0]->activeSelf());
  EXPECT_TRUE(controller->levels[1]->activeSelf());
  // Decor hangs under the controller itself and is in no level, yet choosing a level switches it
  // off.
  EXPECT_FALSE(ownChild->activeSelf());
  ASSERT_TRUE(controller->checkpoints);
  EXPECT_EQ(controller->checkpoints.get(), &chains[1]->gameObject());

  // No car is involved: the message goes straight to the controller, which must hand it to level
  // 1's chain.
  engine.SendMessage(*controllerObject, "CheckpointTriggered");
  EXPECT_EQ(chains[1]->countFindedCheckpoints, 1);
  EXPECT_EQ(chains[0]->countFindedCheckpoints, 0);
  EXPECT_EQ(log->heard, (Heard{"CheckpointTriggered 1"}));

  // An index outside the list chooses nothing and forwards nothing.
  controller->SetLevel(7);
  EXPECT_FALSE(controller->levels[0]->activeSelf());
  EXPECT_FALSE(controller->levels[1]->activeSelf());
  EXPECT_FALSE(controller->checkpoints);
  controller->CheckpointTriggered();
  EXPECT_EQ(chains[1]->countFindedCheckpoints, 1);
}

}  // namespace
