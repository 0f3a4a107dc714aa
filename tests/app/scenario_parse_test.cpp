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
      {"frames 99999999999999999999", "N must be a whole number"},
      {"tilt 1e39 0 0", "expects X Y Z"},
      {"down /Gas finger 10", "a finger is a number from 0 to 9"},
      {"up /Gas finger -1", "a finger is a number from 0 to 9"},
      {"down /Gas finger", "expects [finger N] at the end"},
      {"up /Gas hand 1", "expects [finger N] at the end"},
      {"down", "expects PATH [finger N]"},
      {"down at 640", "expects at X Y [finger N]"},
      {"move at left 360", "expects at X Y [finger N]"},
      {"up at 1 2 from 3 4", "expects [finger N] at the end"},
      {"drag /Wheel 40", "expects PATH DX DY [from X Y] [finger N]"},
      {"drag /Wheel 40 0 from 3", "expects [from X Y] [finger N] at the end"},
      {"drag /Wheel 40 0 finger 1 finger 2", "expects [from X Y] [finger N] at the end"},
      {"drag /Wheel 40 0 finger 12", "a finger is a number from 0 to 9"},
      {"seed -1", "N must be a whole number from 0 up"},
      {"seed 1.5", "N must be a whole number from 0 up"},
      {"seed 18446744073709551616", "N must be a whole number from 0 up"},
      {"expect has /Car", "expects PATH#Type"},
      {"expect hasnot /Car#RigidBody.velocity", "expects PATH#Type"},
      {"web", "incomplete step"},
      {"web later", "unknown step"},
      {"web ok now", "expects 0 arguments"},
      {"money", "expects 1 argument"},
      {"money lots", "N must be a whole number"},
      {"money 1.5", "N must be a whole number"},
      {"money 2147483648", "N must be a whole number"},
      {"money \"500\"", "N must be a whole number"},
      {"expect opened vk.com", "TEXT must be in double quotes"},
      {"expect notopened", "expects 1 argument"},
      {"expect opened \"vk\" \"fb\"", "expects 1 argument"},
      {"expect quit now", "expects 0 arguments"},
      {"expect noquit \"yes\"", "expects 0 arguments"},
      {"expect quits", "unknown step"},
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

TEST(ScenarioScript, PointerStepsQuotedPathsAndNewChecks) {
  struct Case {
    const char* line;
    const char* verb;
    const char* firstArg;
    int finger;
    std::optional<std::pair<float, float>> from;
  };
  const Case cases[] = {
      {"down /Canvas/Gas", "down", "/Canvas/Gas", 0, {}},
      {"up /Canvas/Gas finger 1", "up", "/Canvas/Gas", 1, {}},
      {"down at 640 360 finger 2", "down at", "640", 2, {}},
      {"move at 1.5 -2", "move at", "1.5", 0, {}},
      {"up at 1 2 finger 9", "up at", "1", 9, {}},
      {"drag /Wheel 40 0", "drag", "/Wheel", 0, {}},
      {"drag /Wheel 40 0 from -10 5 finger 3", "drag", "/Wheel", 3, std::make_pair(-10.0f, 5.0f)},
      {"drag /Wheel 40 0 finger 3 from -10 5", "drag", "/Wheel", 3, std::make_pair(-10.0f, 5.0f)},
      {"click \"/Canvas/Start Button\"", "click", "/Canvas/Start Button", 0, {}},
      {"down \"/Canvas/Gas Pedal\" finger 4", "down", "/Canvas/Gas Pedal", 4, {}},
      {"expect field \"/Main Camera#Camera.fieldOfView\" == 60", "expect field", "/Main Camera#Camera.fieldOfView", 0, {}},
      {"expect text \"/Canvas/Best Time\" == \"1:02\"", "expect text", "/Canvas/Best Time", 0, {}},
      {"call \"/Main Camera#GameObject.SetActive\" false", "call", "/Main Camera#GameObject.SetActive", 0, {}},
      {"expect has /Car#RigidBody", "expect has", "/Car#RigidBody", 0, {}},
      {"expect hasnot \"/Main Camera#AudioSource\"", "expect hasnot", "/Main Camera#AudioSource", 0, {}},
      {"seed 18446744073709551615", "seed", "18446744073709551615", 0, {}},
  };
  for (const Case& c : cases) {
    Script s = Script::Parse(std::string(c.line) + "\n", "s.txt");
    ASSERT_EQ(s.steps.size(), 1u) << c.line;
    const runner::Step& step = s.steps[0];
    EXPECT_EQ(step.verb, c.verb) << c.line;
    EXPECT_EQ(step.args[0].text, c.firstArg) << c.line;
    if (step.verb == "down" || step.verb == "up" || step.verb.ends_with(" at") || step.verb == "drag") {
      const size_t first = step.verb == "drag" ? 3 : step.verb.ends_with(" at") ? 2 : 1;
      const runner::PointerTail tail = runner::ReadPointerTail(step.args, first, step.verb == "drag");
      EXPECT_EQ(tail.problem, "") << c.line;
      EXPECT_EQ(tail.finger, c.finger) << c.line;
      EXPECT_EQ(tail.from, c.from) << c.line;
    }
  }
}

TEST(ScenarioScript, WebAndMoneySteps) {
  Script s = Script::Parse("web ok\nweb fail\nmoney 500\nmoney -2147483648\n", "s.txt");
  ASSERT_EQ(s.steps.size(), 4u);
  EXPECT_EQ(s.steps[0].verb, "web ok");
  EXPECT_TRUE(s.steps[0].args.empty());
  EXPECT_EQ(s.steps[1].verb, "web fail");
  EXPECT_EQ(s.steps[2].verb, "money");
  EXPECT_EQ(s.steps[2].args[0].text, "500");
  EXPECT_EQ(s.steps[3].args[0].text, "-2147483648");
}

TEST(ScenarioScript, OpenedAndQuitChecks) {
  Script s = Script::Parse("expect opened \"vk.com\"\nexpect notopened \"\"\nexpect quit\nexpect noquit\n", "s.txt");
  ASSERT_EQ(s.steps.size(), 4u);
  EXPECT_EQ(s.steps[0].verb, "expect opened");
  EXPECT_EQ(s.steps[0].args[0].text, "vk.com");
  EXPECT_EQ(s.steps[1].verb, "expect notopened");
  EXPECT_TRUE(s.steps[1].args[0].quoted);
  EXPECT_EQ(s.steps[2].verb, "expect quit");
  EXPECT_TRUE(s.steps[2].args.empty());
  EXPECT_EQ(s.steps[3].verb, "expect noquit");
}

TEST(ScenarioScript, SeedsAreWholeNumbersFromZeroUp) {
  EXPECT_EQ(runner::ParseSeed("0"), 0u);
  EXPECT_EQ(runner::ParseSeed("123456789"), 123456789u);
  for (const char* bad : {"", "-3", "+3", "1e3", " 7", "18446744073709551616"})
    EXPECT_EQ(runner::ParseSeed(bad), std::nullopt) << bad;
}

TEST(ScenarioScript, ScenesUsedInOrderOfFirstUse) {
  Script s = Script::Parse("scene menu\nscene city\nscene menu\n", "s.txt");
  EXPECT_EQ(s.ScenesUsed(), (std::vector<std::string>{"menu", "city"}));
}

}  // namespace
