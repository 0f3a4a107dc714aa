// Named messages sent again and again to one object, while the object's
// components change between and during the sends.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/behaviour.h"

using platform::Engine;
using platform::GameObject;
using platform::MessageMode;
using platform::MessageName;
using platform::Value;

namespace {

// Shared by all the components below, so it outlives a single test; SetUp and Send clear it to
// keep old entries out of a comparison.
std::vector<std::string> heard;

// Hears "Ping" and "Pong"; on a ping it may do one thing to its own object.
class Ear : public platform::Behaviour {
  KB_COMPONENT(Ear)
 public:
  enum class OnPing { Nothing, AddEar, PongOwnObject };
  std::string name;
  OnPing onPing = OnPing::Nothing;

  void Ping(int n) {
    heard.push_back(name + " ping " + std::to_string(n));
    // The wish is reset before it is carried out, so it happens on one ping only and a message
    // sent from inside cannot set it off again.
    const OnPing action = std::exchange(onPing, OnPing::Nothing);
    // The name is set after AddComponent returns. The send under way reaches the new ear later, so
    // it already answers as "late".
    if (action == OnPing::AddEar) gameObject().AddComponent<Ear>()->name = "late";
    if (action == OnPing::PongOwnObject) world().SendMessage(gameObject(), MessageName("Pong"));
  }
  void Pong() { heard.push_back(name + " pong"); }
};
// Only names declared here can be received. FloatEar declares no "Pong", so a pong passes it by.
void Ear::Describe(platform::TypeBuilder<Ear>& t) {
  t.Message("Ping", &Ear::Ping);
  t.Message("Pong", &Ear::Pong);
}

// Takes "Ping" with a float, so an int argument needs converting for it.
class FloatEar : public platform::Behaviour {
  KB_COMPONENT(FloatEar)
 public:
  // Ten times the value, cut to a whole number: 2 gives "float ping 20", which tells it apart from
  // the int receivers.
  void Ping(float x) { heard.push_back("float ping " + std::to_string(static_cast<int>(x * 10))); }
};
void FloatEar::Describe(platform::TypeBuilder<FloatEar>& t) { t.Message("Ping", &FloatEar::Ping); }

struct Receivers : ::testing::Test {
  Engine engine;
  // Uses engine, so it must stay declared after it: members are initialised in the order of
  // declaration.
  GameObject* target = engine.CreateObject("Target");
  std::vector<Ear*> ears;
  const MessageName ping{"Ping"};
  void SetUp() override {
    heard.clear();
    for (const char* name : {"a", "b"}) ears.push_back(AddEar(name));
  }
  Ear* AddEar(const char* name) {
    Ear* ear = target->AddComponent<Ear>();
    ear->name = name;
    return ear;
  }
  std::vector<std::string> Send(const MessageName& message, const Value& arg = {}) {
    heard.clear();
    // This mode allows a send that nobody hears, which the switched-off target needs; the caller
    // then gets an empty list.
    engine.SendMessage(*target, message, arg, MessageMode::NoReceiverRequired);
    return heard;
  }
  using Heard = std::vector<std::string>;
};

TEST_F(Receivers, AComponentAddedOrDestroyedBetweenSendsIsSeenByTheNext) {
  EXPECT_EQ(Send(ping, 1), (Heard{"a ping 1", "b ping 1"}));
  AddEar("c");
  EXPECT_EQ(Send(ping, 2), (Heard{"a ping 2", "b ping 2", "c ping 2"}));
  engine.Destroy(ears[0]);
  // Destroy only marks the component, so it still hears this ping and is gone after the next
  // frame.
  EXPECT_EQ(Send(ping, 3), (Heard{"a ping 3", "b ping 3", "c ping 3"}));  // destroyed at the frame's end
  engine.Frame(1.0 / 60);
  EXPECT_EQ(Send(ping, 4), (Heard{"b ping 4", "c ping 4"}));
}

TEST_F(Receivers, AComponentAddedDuringASendHearsItToo) {
  Send(ping, 0);  // the object now knows who hears a ping
  ears[0]->onPing = Ear::OnPing::AddEar;
  EXPECT_EQ(Send(ping, 1), (Heard{"a ping 1", "b ping 1", "late ping 1"}));
  EXPECT_EQ(Send(ping, 2), (Heard{"a ping 2", "b ping 2", "late ping 2"}));
}

TEST_F(Receivers, AnotherMessageToTheSameObjectDuringASendLeavesTheFirstWhole) {
  Send(ping, 0);
  ears[0]->onPing = Ear::OnPing::PongOwnObject;
  // The inner message runs to its end, reaching both ears, before the outer one goes on to "b".
  // The inner send must not disturb the outer one's list of receivers.
  EXPECT_EQ(Send(ping, 1), (Heard{"a ping 1", "a pong", "b pong", "b ping 1"}));
  EXPECT_EQ(Send(ping, 2), (Heard{"a ping 2", "b ping 2"}));
}

TEST_F(Receivers, EachReceiverGetsTheArgumentAsItsOperationTakesIt) {
  target->AddComponent<FloatEar>();
  const Heard both{"a ping 2", "b ping 2", "float ping 20"};
  EXPECT_EQ(Send(ping, 2), both);
  // Conversion works both ways: 2.0f reaches the int receivers as 2, as the int 2 reached the
  // float one.
  EXPECT_EQ(Send(ping, 2.0f), both);
  EXPECT_EQ(Send(MessageName("Pong")), (Heard{"a pong", "b pong"}));
  // A send of another name in between must not change who hears a ping or how its argument is
  // converted.
  EXPECT_EQ(Send(ping, 2), both);
}

TEST_F(Receivers, AnObjectSwitchedOffHearsNothingAndHearsAgainWhenBackOn) {
  Send(ping, 0);
  target->SetActive(false);
  // The receivers are known from the send before, yet the object's inactive state has to win over
  // that.
  EXPECT_TRUE(Send(ping, 1).empty());
  target->SetActive(true);
  EXPECT_EQ(Send(ping, 2), (Heard{"a ping 2", "b ping 2"}));
}

}  // namespace
