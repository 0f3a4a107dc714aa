/*
 * Checks that operations registered with Message can be read by name as if they were fields. Gauge
 * registers its members in Describe, and the fixture's Read looks a name up in the type's field
 * table, calls the entry's read function on a live Gauge and turns the result into text. The tests
 * compare that text, then confirm that such entries still run as operations and cannot be written.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/core/fields.h"
#include "platform/engine/behaviour.h"

namespace {

enum class Gear { Park, Drive };
KB_ENUM(Gear, {"Park", 0}, {"Drive", 1})

struct Wiring {
  // Nothing here registers this struct with the platform, so Parts, which returns it, is expected
  // to be "not readable".
  int wires = 2;
};

class Gauge : public platform::Behaviour {
  KB_COMPONENT(Gauge)
 public:
  float speed = 40;
  int reads = 0;

  int Count() { return ++reads; }
  float GetInput() const { return 0.25f; }
  bool IsLit() const { return true; }
  const std::string& Label() const { return label_; }
  Gear CurrentGear() const { return Gear::Drive; }
  size_t Doubled() const { return 2 * static_cast<size_t>(speed); }
  platform::Vec2 Needle() const { return {0.5f, -1}; }
  // Returns 99 while the field holds 40, so the text read for "speed" shows which of the two
  // declarations answered.
  float SpeedNow() const { return 99; }
  Wiring Parts() const { return {}; }
  void Reset() { speed = 0; }

 private:
  std::string label_ = "fuel";
};

void Gauge::Describe(platform::TypeBuilder<Gauge>& t) {
  // Declared before the readable value of the same name, which still wins.
  t.Message("speed", &Gauge::SpeedNow);
  t.Readable("speed", &Gauge::speed);
  t.Message("Count", &Gauge::Count);
  t.Message("GetInput", &Gauge::GetInput);
  t.Message("IsLit", &Gauge::IsLit);
  t.Message("Label", &Gauge::Label);
  t.Message("CurrentGear", &Gauge::CurrentGear);
  t.Message<&Gauge::Doubled>("Doubled");
  t.Message<&Gauge::Needle>("Needle");
  t.Message("Parts", &Gauge::Parts);
  t.Message("Reset", &Gauge::Reset);
}

struct ReadableOperations : ::testing::Test {
  platform::Engine engine;
  // Members initialise in declaration order, so engine must stay above gauge, which is created
  // through it.
  Gauge& gauge = *engine.CreateObject("Dash")->AddComponent<Gauge>();
  const platform::ComponentType& type = platform::TypeOf<Gauge>();

  std::string Read(const char* name) {
    const platform::FieldInfo* field = type.FindField(name);
    // A missing entry and an entry without a read function give the same text, so the cases for
    // Parts and Reset accept either.
    if (!field || !field->read) return "not readable";
    return field->read(gauge).ToString();
  }
};

TEST_F(ReadableOperations, ReadAsTheirResult) {
  struct Case {
    const char* name;
    const char* seen;
  };
  const Case cases[] = {
      {"GetInput", "0.25"},     {"IsLit", "true"},    {"Label", "\"fuel\""},     {"CurrentGear", "Drive"},
      {"Doubled", "80"},        {"Needle", "[0.5, -1, 0]"}, {"Parts", "not readable"}, {"Reset", "not readable"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.name), c.seen) << c.name;
}

TEST_F(ReadableOperations, EachReadCallsTheOperation) {
  // Count increments before returning, so a cached result would show "1" twice and leave reads at
  // 1.
  EXPECT_EQ(Read("Count"), "1");
  EXPECT_EQ(Read("Count"), "2");
  EXPECT_EQ(gauge.reads, 2);
}

TEST_F(ReadableOperations, ADeclaredFieldOfTheSameNameWins) { EXPECT_EQ(Read("speed"), "40"); }

TEST_F(ReadableOperations, StayCallableAndAreNotSettings) {
  engine.CallOperation(gauge, "Parts");
  engine.CallOperation(gauge, "Reset");
  // Speed starts at 40, so zero proves that Reset ran although it has no result to read.
  EXPECT_EQ(gauge.speed, 0);
  const platform::FieldInfo* field = type.FindField("GetInput");
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(field->isSetting);
  EXPECT_FALSE(field->write);
}

}  // namespace
