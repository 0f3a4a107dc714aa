#include <gtest/gtest.h>

#include "scenario.h"

namespace {

using runner::BadInput;
using runner::Script;

TEST(ScenarioScript, StepsCommentsQuotesAndVectors) {
  Script s = Script::Parse(
      "# a comment\n"
      "pref str playerLevel \"city # two\"   # trailing comment\n"
      "\n"
      "expect field /Car#Transform.position ~= [1, 0, 2]\n"
      "call /Main#GameController.PlayerWin \"150\"\n"
      "expect text /Canvas/Win == \"+\\\"150\\\"\"\n",
      "s.txt");
  ASSERT_EQ(s.steps.size(), 4u);
  EXPECT_EQ(s.steps[0].verb, "pref str");
  EXPECT_EQ(s.steps[0].args[1].text, "city # two");
  EXPECT_EQ(s.steps[0].line, 2);
  EXPECT_EQ(s.steps[1].args[2].text, "[1, 0, 2]");
  EXPECT_EQ(s.steps[1].args[0].text, "/Car#Transform.position");
  EXPECT_TRUE(s.steps[2].args[1].quoted);
  EXPECT_EQ(s.steps[3].args[2].text, "+\"150\"");
}

TEST(ScenarioScript, MalformedStepsNameTheLine) {
  struct Case {
    const char* line;
    const char* problem;
  };
  const Case cases[] = {
      {"jump /Car", "unknown step"},
      {"frames many", "N must be a whole number"},
      {"expect text /A == unquoted", "expects PATH == \"TEXT\" or PATH has \"TEXT\""},
      {"expect field /A#T.x === 1", "expects PATH#Type.NAME OP VALUE or @Service.NAME OP VALUE"},
      {"pref str key \"open", "a quoted text is not closed"},
      {"move /Car 1 2", "expects 4 arguments"},
      {"clock 300", "expects +SECONDS"},
      {"active /A maybe", "expects PATH yes/no"},
      {"expect", "incomplete step"},
      {"ads show later", "expects watched, skipped or failed"},
  };
  for (const Case& c : cases) {
    try {
      Script::Parse(std::string("scene city\n") + c.line + "\n", "s.txt");
      ADD_FAILURE() << c.line << " was accepted";
    } catch (const BadInput& e) {
      EXPECT_EQ(std::string(e.what()), std::string("s.txt:2: ") + c.line + ": " + c.problem);
    }
  }
}

TEST(ScenarioScript, ScenesUsedInOrderOfFirstUse) {
  Script s = Script::Parse("scene menu\nscene city\nscene menu\n", "s.txt");
  EXPECT_EQ(s.ScenesUsed(), (std::vector<std::string>{"menu", "city"}));
}

}  // namespace
