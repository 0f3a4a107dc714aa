/*
 * Checks how held keys become the axis values that ReadKeyAxis gives, from -1 to 1. A table of key
 * sets runs with a new engine for each row, and a separate test covers a key's release and an
 * unknown axis name.
 */
#include "platform/ui/key_axes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/input.h"
#include "support/case_names.h"

namespace {

struct Held {
  std::vector<std::string> keys;
  float horizontal, vertical;
};

class KeyAxes : public testing::TestWithParam<Held> {};

// Arrows and WASD push the two standard axes to their ends; opposite keys cancel.
TEST_P(KeyAxes, HeldKeysSetTheAxes) {
  platform::Engine engine;
  // No frame is run: the axes must follow a key from the call itself.
  for (const std::string& key : GetParam().keys) engine.input().SetKeyDown(key);
  EXPECT_EQ(platform::ReadKeyAxis(engine.input(), "Horizontal"), GetParam().horizontal);
  EXPECT_EQ(platform::ReadKeyAxis(engine.input(), "Vertical"), GetParam().vertical);
}

// Keys cancel across the two sets: Up and S leave the vertical axis at 0. The small "w" moves
// nothing, as key names are case-sensitive.
INSTANTIATE_TEST_SUITE_P(Keys, KeyAxes,
                         testing::Values(Held{{}, 0, 0}, Held{{"Up"}, 0, 1}, Held{{"W"}, 0, 1}, Held{{"S"}, 0, -1},
                                         Held{{"Down", "Left"}, -1, -1}, Held{{"D"}, 1, 0},
                                         Held{{"Left", "Right"}, 0, 0}, Held{{"A", "Up", "S"}, -1, 0},
                                         Held{{"Space", "w"}, 0, 0}),
                         [](const testing::TestParamInfo<Held>& p) { return testing_support::CaseName(p.param.keys); });

TEST(KeyAxesRelease, AnAxisFallsBackWhenItsKeyComesUp) {
  platform::Engine engine;
  platform::Input& input = engine.input();
  input.SetKeyDown("Right");
  engine.Frame(1.0 / 60);
  EXPECT_EQ(platform::ReadKeyAxis(input, "Horizontal"), 1);
  input.SetKeyUp("Right");
  engine.Frame(1.0 / 60);
  EXPECT_EQ(platform::ReadKeyAxis(input, "Horizontal"), 0);
  // An unknown axis reads as 0 and does not throw.
  EXPECT_EQ(platform::ReadKeyAxis(input, "Sideways"), 0);
}

}  // namespace
