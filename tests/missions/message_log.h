/*
 * Appends one line of text for each message or lifecycle hook it answers, the name first and the
 * argument after it, so a test can compare a whole sequence with one list.
 */
#pragma once
// A component that writes the named messages it answers into a list, so
// tests can see what a cube, a chain or a mission sent and in which order.

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/engine/behaviour.h"

namespace missions_testing {

class MessageLog : public platform::Behaviour {
  KB_COMPONENT(MessageLog)
 public:
  std::vector<std::string> heard;
  std::vector<platform::GameObject*> points;

  // Also keeps the pointer itself, so a test can check which point was sent and not just its name.
  // A null point is recorded too, as "none".
  void CheckCubeTriggered(platform::GameObject* point) {
    points.push_back(point);
    heard.push_back("CheckCubeTriggered " + (point ? point->name() : std::string("none")));
  }
  void StartRace() { heard.push_back("StartRace"); }
  void CheckpointTriggered(std::string count) { heard.push_back("CheckpointTriggered " + count); }
  void FinishLineTriggered(std::string count) { heard.push_back("FinishLineTriggered " + count); }
  void MoneyAward(int award) { heard.push_back("MoneyAward " + std::to_string(award)); }
  void OnBtnContinue(bool withReward) { heard.push_back(std::string("OnBtnContinue ") + (withReward ? "true" : "false")); }
  void TimeIsOut() { heard.push_back("TimeIsOut"); }
  // A hook of the base class, not a named message, so it has no entry in Describe. On a fresh log
  // these lines come before any message.
  void OnCreated() override { heard.push_back("created"); }
  void OnEnabled() override { heard.push_back("enabled"); }
};

// Ties each message name to the method that answers it; a new message needs its line here as well
// as its method.
inline void MessageLog::Describe(platform::TypeBuilder<MessageLog>& t) {
  t.Message("CheckCubeTriggered", &MessageLog::CheckCubeTriggered);
  t.Message("StartRace", &MessageLog::StartRace);
  t.Message("CheckpointTriggered", &MessageLog::CheckpointTriggered);
  t.Message("FinishLineTriggered", &MessageLog::FinishLineTriggered);
  t.Message("MoneyAward", &MessageLog::MoneyAward);
  t.Message("OnBtnContinue", &MessageLog::OnBtnContinue);
  t.Message("TimeIsOut", &MessageLog::TimeIsOut);
}

}  // namespace missions_testing
