/*
 * Checks how script text is read into steps, each with a verb, arguments and a line number, and
 * how malformed text is refused. Most refusals go through one helper that parses a bad line and
 * compares the whole message of the BadInput it throws. The other tests look at the parsed steps
 * or call the number and pointer readers directly. Nothing is run here, so the objects and fields
 * named in the steps need not exist.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "scenario.h"
#include "platform/core/world.h"

namespace {

using runner::BadInput;
using runner::Script;

// The line, as the second of a script, is refused naming the file, the line
// (a NUL byte in it shown as \0) and what is wrong.
void ExpectRefused(const std::string& line, const std::string& problem) {
  try {
    Script::Parse("scene city\n" + line + "\n", "script.txt");
    // Reached only when nothing was thrown; without it an accepted line would pass unnoticed.
    ADD_FAILURE() << line << " was accepted";
  } catch (const BadInput& e) {
    std::string shown = line;
    // Only the first NUL is replaced, so a case may hold at most one.
    if (const size_t nul = shown.find('\0'); nul != std::string::npos) shown.replace(nul, 1, "\\0");
    // The whole message is compared, not a part of it, so a change of wording in the parser has to
    // be matched in the tables below.
    EXPECT_EQ(std::string(e.what()), "script.txt:2: " + shown + ": " + problem);
  }
}

TEST(ScenarioScript, StepsCommentsQuotesAndVectors) {
  // Covers the tokenizer: whole-line and trailing comments, an empty line, a # inside quotes and
  // inside a path, a bracketed list with spaces, and escaped quotes.
  Script s = Script::Parse(
      "# a comment\n"
      "pref str playerLevel \"city # two\"   # trailing comment\n"
      "\n"
      "expect field /Car#Transform.position ~= [1, 0, 2]\n"
      "call /Main#GameController.PlayerWin \"150\"\n"
      "expect text /Canvas/Win == \"+\\\"150\\\"\"\n",
      "s.txt");
  // An assertion that stops the test, because the lines below index into the steps.
  ASSERT_EQ(s.steps.size(), 4u);
  // The verb is made of two words here, so the arguments start at the key.
  EXPECT_EQ(s.steps[0].verb, "pref str");
  EXPECT_EQ(s.steps[0].args[1].text, "city # two");
  EXPECT_EQ(s.steps[0].line, 2);
  // The brackets hold the list together as one argument despite its spaces; the operator before it
  // is args[1].
  EXPECT_EQ(s.steps[1].args[2].text, "[1, 0, 2]");
  EXPECT_EQ(s.steps[1].args[0].text, "/Car#Transform.position");
  // The flag keeps the text "150" apart from the number 150, since the quotes themselves are not
  // part of the text.
  EXPECT_TRUE(s.steps[2].args[1].quoted);
  EXPECT_EQ(s.steps[3].args[2].text, "+\"150\"");
}

TEST(ScenarioScript, MalformedStepsNameTheLine) {
  struct Case {
    const char* line;
    const char* problem;
  };
  // A known first word with nothing after it is an incomplete step, as with expect and web, while
  // a wrong second word makes the step unknown. The number cases sit just past their limits:
  // 18446744073709551616 is 2^64, one more than an unsigned 64-bit number holds, and 2147483648 is
  // one more than the largest int32. Quoted digits do not count as a number for money.
  const Case cases[] = {
      {"jump /Car", "unknown step"},
      {"frames many", "N must be a whole number from 0 to 216000"},
      {"expect text /A == unquoted", "expects PATH == \"TEXT\" or PATH has \"TEXT\""},
      {"expect field /A#T.x === 1", "expects PATH#Type.NAME OP VALUE or @Service.NAME OP VALUE"},
      {"pref str key \"open", "a quoted text is not closed"},
      {"move /Car 1 2", "expects 4 arguments"},
      {"clock 300", "expects +SECONDS"},
      {"active /A maybe", "expects PATH yes/no"},
      {"expect", "incomplete step"},
      {"ads show later", "expects watched, skipped or failed"},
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
      {"money lots", "N must be a whole number from -2147483648 to 2147483647"},
      {"money 1.5", "N must be a whole number from -2147483648 to 2147483647"},
      {"money 2147483648", "N must be a whole number from -2147483648 to 2147483647"},
      {"money \"500\"", "N must be a whole number from -2147483648 to 2147483647"},
      {"expect opened vk.com", "TEXT must be in double quotes"},
      {"expect notopened", "expects 1 argument"},
      {"expect opened \"vk\" \"fb\"", "expects 1 argument"},
      {"expect quit now", "expects 0 arguments"},
      {"expect noquit \"yes\"", "expects 0 arguments"},
      {"expect quits", "unknown step"},
  };
  for (const Case& c : cases) ExpectRefused(c.line, c.problem);
}

// Each refused with its file, line and what is wrong, before anything runs;
// none of them may end the program another way.
TEST(ScenarioScript, NumbersAreReadWholeAndWithinTheirRange) {
  // These endings are shared by many cases, so a changed limit is edited once here.
  const std::string int32 = "from -2147483648 to 2147483647";
  const std::string wait = "S must be a finite number of seconds from 0 up to 3600";
  const std::string frames = "N must be a whole number from 0 to 216000";
  const std::string xyz = "X Y Z must be finite numbers";
  // The lines and problems are std::string because some problems are joined from a prefix and a
  // shared range.
  const struct {
    // Each kind of number is tried with overflow, nan or inf, trailing letters and values just
    // outside its range. 1e400 is too large for a double, while 1e39 fits a double but not a
    // float, whose largest value is about 3.4e38; vectors and screen positions are refused on that
    // smaller limit. 99999999999999999999 is beyond even 64 bits, so a reader that wrapped or
    // clamped it would be caught.
    std::string line, problem;
  } cases[] = {
      {"wait 1e400", wait},
      {"wait nan", wait},
      {"wait inf", wait},
      {"wait -1", wait},
      {"wait 3601", wait},
      {"wait 1s", wait},
      {"wait 0x10", wait},
      {"frames 99999999999999999999", frames},
      {"frames 216001", frames},
      {"frames 12abc", frames},
      {"frames -1", frames},
      {"frames +5", frames},
      {"pref int money 99999999999999999999", "VALUE must be a whole number " + int32},
      {"pref int money 5000000000", "VALUE must be a whole number " + int32},
      {"pref int money 12.5", "VALUE must be a whole number " + int32},
      {"expect pref k == 99999999999999999999", "expects KEY == VALUE (a whole number or \"text\")"},
      {"expect pref k == 1e3", "expects KEY == VALUE (a whole number or \"text\")"},
      {"clock +1e400", "S must be a finite number of seconds from 0 up to 315360000"},
      {"clock +nan", "S must be a finite number of seconds from 0 up to 315360000"},
      {"clock +-5", "S must be a finite number of seconds from 0 up to 315360000"},
      {"tilt 1e39 0 0", xyz},
      {"tilt nan 0 0", xyz},
      {"move /Car 0 inf 0", xyz},
      {"velocity /Car 0 0 1e39", xyz},
      {"move /Car 1 2 3m", xyz},
      {"down at 1e39 0", "expects at X Y [finger N]"},
      {"drag /Wheel nan 0", "expects PATH DX DY [from X Y] [finger N]"},
      {"drag /Wheel 1 0 from 0 1e39", "expects [from X Y] [finger N] at the end"},
      {"down /Gas finger 1.0", "a finger is a number from 0 to 9"},
      {"down /Gas finger 99999999999999999999", "a finger is a number from 0 to 9"},
      {"fuel nan", "F must be a number from 0 to 1"},
      {"fuel 1.5", "F must be a number from 0 to 1"},
      {"fuel -0.1", "F must be a number from 0 to 1"},
      {"timescale nan", "F must be a finite number from 0 to 100"},
      {"timescale 101", "F must be a finite number from 0 to 100"},
      {"timescale -1", "F must be a finite number from 0 to 100"},
      {"expect fuel < nan", "F must be a finite number"},
      {"expect timescale == 1e400", "F must be a finite number"},
      {"seed 99999999999999999999", "N must be a whole number from 0 up"},
      {"money 99999999999999999999", "N must be a whole number " + int32},
      {"set /Car#RigidBody.mass 1e400", "1e400 is not a finite number"},
      {"set /Car#RigidBody.mass nan", "nan is not a finite number"},
      {"set /Car#Counter.count 99999999999999999999", "99999999999999999999 is out of range: a whole number is " + int32},
      {"set /Car#RigidBody.velocity [1, nan, 0]", "nan is not a finite number"},
      {"set /Car#RigidBody.velocity [1, 2, 3, 4, 5]", "a list of 5 numbers is neither a vector nor a colour"},
      {"set /Car#RigidBody.velocity []", "a list of 0 numbers is neither a vector nor a colour"},
      {"expect field /Car#Counter.count == 99999999999999999999",
       "99999999999999999999 is out of range: a whole number is " + int32},
      {"expect field /Car#Counter.count == 12abc", "12abc is not a finite number"},
      {"call /Main#Game.Pay -inf", "-inf is not a finite number"},
  };
  for (const auto& c : cases) ExpectRefused(c.line, c.problem);
}

TEST(ScenarioScript, StepsThatCouldOnlyFailWhileRunningAreRefusedWhenRead) {
  // The screenshot name becomes part of a file name, so anything that could lead to another folder
  // is refused with this one message.
  const std::string shot = "NAME must be a plain file name: not empty, no '/', no \"..\", not starting with '.'";
  // The lines with a NUL are built with an explicit length, since a plain literal would end at the
  // NUL: screenshot "a\0b" is 16 characters. A case added with a NUL needs its length counted the
  // same way.
  const struct {
    std::string line, problem;
  } cases[] = {
      {"screenshot ../escape", shot},
      {"screenshot shots/first", shot},
      {"screenshot \"\"", shot},
      {"screenshot .hidden", shot},
      {"screenshot a..b", shot},
      {std::string("screenshot \"a\0b\"", 16), shot},
      {"set /Car#.mass 1", "expects PATH#Type.NAME VALUE"},
      {"set /Car#RigidBody. 1", "expects PATH#Type.NAME VALUE"},
      {"set /#RigidBody.mass 1", "expects PATH#Type.NAME VALUE"},
      {"set /Car#RigidBody.enabled maybe", "enabled is true or false"},
      {"enable /Car#RigidBody.mass yes", "expects PATH#Type yes/no"},
      {"expect field @.money == 1", "expects PATH#Type.NAME OP VALUE or @Service.NAME OP VALUE"},
      {"call /Main#Game", "expects PATH#Type.Operation"},
      {"visible /Car \"auto\"", "expects PATH yes/no/auto"},
      {"ads init \"ok\"", "expects ok or fail"},
      {"expect audio loud", "expects paused or playing"},
      {"expect pref k != 3", "expects KEY == VALUE (a whole number or \"text\")"},
      {std::string("down at 10 20 finger \0", 22), "a finger is a number from 0 to 9"},
      {std::string("drag /Canvas/Wheel 10 0 from \0 0", 32), "expects [from X Y] [finger N] at the end"},
  };
  // All of these are thrown by Parse, so a long script cannot run for a while and then stop at a
  // misspelt step.
  for (const auto& c : cases) ExpectRefused(c.line, c.problem);
}

TEST(ScenarioScript, NumbersAtTheEdgesOfTheirRangesAreKept) {
  // The limits themselves are allowed, as 216000 frames or a fuel of 0 and 1. The value -3.4e38 is
  // just inside a float's range. The words inferno and Nanny begin like inf and nan but must stay
  // plain words, and a single dot inside a screenshot name is accepted.
  Script s = Script::Parse(
      "frames 216000\nwait 3600\nwait 0\nclock +315360000\ntimescale 100\ntimescale 0\nfuel 1\nfuel 0\n"
      "pref int k -2147483648\nexpect pref k == 2147483647\ntilt -3.4e38 0 1e-3\ndown at .5 -0.25 finger 9\n"
      "set /Car#RigidBody.velocity [1, -2, 3.5]\nexpect field /Car#Transform.position ~= [1,0]\n"
      "screenshot garage-01.final\nset /A#T.name inferno\nset /A#T.mode Nanny\n",
      "script.txt");
  // One step for each line of the text above; a new line there changes this count.
  EXPECT_EQ(s.steps.size(), 17u);
}

TEST(ScenarioScript, LiteralNumbersKeepTheirKind) {
  // Wraps a bare word as the tokenizer would deliver it, unquoted unless said otherwise.
  auto read = [](const char* word, bool quoted = false) { return runner::ReadLiteralNumbers(runner::Token{word, quoted}); };
  // Whole digits give an int32, while a point or an exponent gives a double: 1e3 is the double
  // 1000 although its value is whole.
  EXPECT_EQ(std::get<int32_t>(read("-12").value), -12);
  EXPECT_EQ(std::get<double>(read("0.5").value), 0.5);
  EXPECT_EQ(std::get<double>(read("1e3").value), 1000);
  EXPECT_EQ(std::get<std::vector<float>>(read("[1, 0.5]").value), (std::vector<float>{1, 0.5f}));
  // These are not numbers but may be valid values of another kind, so the reader returns no value
  // and no problem and leaves them to the caller.
  for (const char* word : {"true", "none", "/Main", "Manual", "[a, b]", "-", "x1"}) {
    EXPECT_TRUE(std::holds_alternative<std::monostate>(read(word).value)) << word;
    EXPECT_EQ(read(word).problem, "") << word;
  }
  // Unquoted, the same digits are refused as out of range; in quotes they are text and are not
  // checked as a number.
  EXPECT_EQ(read("99999999999999999999", true).problem, "");
}

TEST(ScenarioScript, ScriptsBeyondTheirLimitsAreBadInput) {
  std::string lines;
  for (size_t i = 0; i <= Script::kMostLines; ++i) lines += "\n";
  try {
    Script::Parse(lines, "long.txt");
    ADD_FAILURE() << "a script of too many lines was accepted";
  } catch (const BadInput& e) {
    EXPECT_EQ(std::string(e.what()), "long.txt:1000001: a script is at most 1000000 lines");
  }
  try {
    // One byte over the limit, and all of it a single comment, so no step in it could be the
    // reason for the refusal. The size concerns the whole file, which is why the message has no
    // line number.
    Script::Parse(std::string(Script::kMostBytes + 1, '#'), "big.txt");
    ADD_FAILURE() << "a script over its size was accepted";
  } catch (const BadInput& e) {
    EXPECT_EQ(std::string(e.what()), "big.txt: a script is at most 64 MiB");
  }
}

TEST(ScenarioScript, CommandLineNumbersUseTheSameReaders) {
  // The count reader takes the same upper limit as the frames step, 216000, and the next number is
  // refused below.
  EXPECT_EQ(runner::ParseFrameCount("216000"), 216000);
  EXPECT_EQ(runner::ParseFrameTime("0.016"), 0.016);
  EXPECT_EQ(runner::ParseFrameTime("1"), 1.0);
  // The entire text must be digits: spaces are not trimmed, and exponents and hexadecimal are
  // refused. The result is an empty optional, not an exception as in a script.
  for (const char* bad : {"216001", "-1", "1e3", "0x10", " 5", "5 ", ""}) EXPECT_EQ(runner::ParseFrameCount(bad), std::nullopt) << bad;
  // Zero is outside the range and 1 is inside, the same bounds as the dt step.
  for (const char* bad : {"0", "-0.1", "1.5", "nan", "inf", "0.016abc", ""}) EXPECT_EQ(runner::ParseFrameTime(bad), std::nullopt) << bad;
  // Half a second at 60 frames a second is 0.5 * 60 = 30 frames.
  EXPECT_EQ(runner::FramesToWait(0.5, 1.0 / 60), 30);
  // The longest wait, 3600 seconds at 60 frames a second, comes to exactly the most frames
  // allowed.
  EXPECT_EQ(runner::FramesToWait(3600, 1.0 / 60), runner::kMostFrames);
}

TEST(ScenarioScript, PointerStepsQuotedPathsAndNewChecks) {
  // The finger and the starting point are compared only for pointer steps; other rows leave them
  // at 0 and empty.
  struct Case {
    const char* line;
    const char* verb;
    const char* firstArg;
    int finger;
    std::optional<std::pair<float, float>> from;
  };
  // The finger is 0 when none is given, and from and finger may come in either order after a drag.
  // Quotes let a path contain spaces and are dropped from the argument. The seed is the largest
  // unsigned 64-bit number, kept as text in the step.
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
    // ReadPointerTail makes sense only for these verbs; a row such as click or seed ends after its
    // verb and first argument are compared.
    if (step.verb == "down" || step.verb == "up" || step.verb.ends_with(" at") || step.verb == "drag") {
      // The tail begins after the fixed arguments: PATH DX DY for a drag gives 3, X Y for the at
      // forms gives 2, and a lone PATH gives 1. Starting too early would read a coordinate or a
      // path as part of the tail.
      const size_t first = step.verb == "drag" ? 3 : step.verb.ends_with(" at") ? 2 : 1;
      // The last argument is true only for a drag, the one pointer step that may name a starting
      // point.
      const runner::PointerTail tail = runner::ReadPointerTail(step.args, first, step.verb == "drag");
      EXPECT_EQ(tail.problem, "") << c.line;
      EXPECT_EQ(tail.finger, c.finger) << c.line;
      EXPECT_EQ(tail.from, c.from) << c.line;
    }
  }
}

TEST(ScenarioScript, WebAndMoneySteps) {
  // The outcome belongs to the verb, so web ok has no arguments, while the amount of money is an
  // argument. The last amount is the lowest int32, with its sign kept in the text.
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
  // The quit checks take nothing after the verb, and the address checks take one quoted text; the
  // flag is checked because an unquoted text is refused.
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
  // Zero is a seed like any other, so failure is shown by an empty optional and not by a special
  // number.
  EXPECT_EQ(runner::ParseSeed("0"), 0u);
  EXPECT_EQ(runner::ParseSeed("123456789"), 123456789u);
  // A plus sign, a leading space and an exponent are refused, and so is 2^64, which must not wrap
  // round to 0.
  for (const char* bad : {"", "-3", "+3", "1e3", " 7", "18446744073709551616"})
    EXPECT_EQ(runner::ParseSeed(bad), std::nullopt) << bad;
}

TEST(ScenarioScript, ScenesUsedInOrderOfFirstUse) {
  // The repeated menu is listed once, at its first place. Sorted names would put city first, so
  // the order is tested too.
  Script s = Script::Parse("scene menu\nscene city\nscene menu\n", "s.txt");
  EXPECT_EQ(s.ScenesUsed(), (std::vector<std::string>{"menu", "city"}));
}

}  // namespace
