/*
 * Checks that a routine declared as an operation can be called by name, directly or as a message,
 * and that each call starts its own run on the component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/core/fields.h"
#include "platform/engine/behaviour.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// An operation that is a waiting routine, declared like any other.
class Blinker : public platform::Behaviour {
  KB_COMPONENT(Blinker)
 public:
  std::vector<std::string> steps;
  platform::Routine Blink() {
    steps.push_back("on");
    co_await platform::Wait(0.5);
    steps.push_back("off");
  }
};

void Blinker::Describe(platform::TypeBuilder<Blinker>& t) { t.Message("Blink", &Blinker::Blink); }

TEST(RoutineOperationTest, ARoutineCalledByNameStartsOnItsComponent) {
  platform::Engine engine;
  auto* blinker = engine.CreateObject("Lamp")->AddComponent<Blinker>();
  engine.CallOperation(*blinker, "Blink");
  EXPECT_EQ(blinker->steps, std::vector<std::string>{"on"}) << "it runs at once up to its first wait";
  EXPECT_TRUE(engine.SendMessage(blinker->gameObject(), "Blink"));
  EXPECT_EQ(engine.runningRoutineCount(), 2u);
  // Forty frames of 1/60 are about 0.67 seconds, so both half-second waits end. The two runs
  // started before any frame passed, which is why both "on" steps come before both "off" steps.
  for (int i = 0; i < 40; ++i) engine.Frame(kFrame);
  EXPECT_EQ(blinker->steps, (std::vector<std::string>{"on", "on", "off", "off"}));
  EXPECT_EQ(blinker->type().FindMessage("Blink")->read, nullptr) << "a routine is not read as a value";
}

}  // namespace
