// The kerbside program itself, started as a user starts it: its exit code,
// what it prints first on stdout and stderr.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "kerbside_process.h"
#include "runner_fixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

using runner_testing::Outcome;

// Gives each test a content folder with one nearly empty scene and starts the real program as a
// separate process, so only its exit code and its two output streams can be checked.
struct CommandLine : runner_testing::RunnerTest {
  void SetUp() override {
    WriteContent(R"({ "scenes": ["yard"] })", {{"yard", R"({ "objects": [ { "name": "Main" } ] })"}});
  }

  // Runs kerbside with these words after its name; with `display` false, as
  // on a machine that has none.
  Outcome Kerbside(std::vector<std::string> words, bool display = true) {
    // The filter is asked about each environment entry in the form NAME=value and returns true for
    // those the program may see.
    return runner_testing::RunKerbside(std::move(words), dir.path(), [display](const char* variable) {
      // The lengths 8 and 16 take in the equals sign, so only these exact names match and a longer
      // name that begins the same way is kept.
      const bool namesDisplay = std::strncmp(variable, "DISPLAY=", 8) == 0 || std::strncmp(variable, "WAYLAND_DISPLAY=", 16) == 0;
      return display || !namesDisplay;
    });
  }

  // A complete run command that keeps content and prefs inside the test's own folder and fixes the
  // seed. The extra words go at the end, after the command they belong to.
  std::vector<std::string> RunYard(std::vector<std::string> more) {
    std::vector<std::string> words = {"run", "--content", (dir / "content").string(), "--prefs", (dir / "prefs.db").string(),
                                      "--scene", "yard", "--seed", "1"};
    words.insert(words.end(), more.begin(), more.end());
    return words;
  }
};

// The words given and the two lines expected on stderr. The second is matched only by its
// beginning, so more text may follow the hint.
struct Mistake {
  std::vector<std::string> words;
  const char* firstLine;
  const char* tryLine;
};

TEST_F(CommandLine, AMistakeIsOneLineAndWhereToFindHelp) {
  // Several entries sit right at a limit: 216001 is one above the largest frame count, and
  // 18446744073709551616 is 2^64, one more than 64 bits can hold. Others are forms that a lenient
  // number parser would accept, such as 1e3, 0x10 or 0.016abc. An option of another command counts
  // as unknown, as --frames does for play. The hint names the command if one was recognised,
  // otherwise the program alone.
  const Mistake mistakes[] = {
      {{"run", "--frames", "-5"}, R"(kerbside: --frames: a whole number from 1 to 216000, not "-5")", "Try 'kerbside run --help'"},
      {{"run", "--frames", "1e3"}, R"(kerbside: --frames: a whole number from 1 to 216000, not "1e3")", "Try 'kerbside run --help'"},
      {{"run", "--frames=0x10"}, R"(kerbside: --frames: a whole number from 1 to 216000, not "0x10")", "Try 'kerbside run --help'"},
      {{"run", "--frames", "216001"}, R"(kerbside: --frames: a whole number from 1 to 216000, not "216001")", "Try 'kerbside run --help'"},
      {{"run", "--dt", "nan"}, R"(kerbside: --dt: seconds above 0, at most 1, not "nan")", "Try 'kerbside run --help'"},
      {{"run", "--dt", "0.016abc"}, R"(kerbside: --dt: seconds above 0, at most 1, not "0.016abc")", "Try 'kerbside run --help'"},
      {{"run", "--dt=0"}, R"(kerbside: --dt: seconds above 0, at most 1, not "0")", "Try 'kerbside run --help'"},
      {{"run", "--seed", "18446744073709551616"}, R"(kerbside: --seed: a whole number from 0 up, not "18446744073709551616")", "Try 'kerbside run --help'"},
      {{"run", "--seed", "-1"}, R"(kerbside: --seed: a whole number from 0 up, not "-1")", "Try 'kerbside run --help'"},
      {{"run", "--content="}, "kerbside: --content: an empty value (give it one, or leave the option out)", "Try 'kerbside run --help'"},
      {{"run", "--bogus"}, "kerbside: unknown option --bogus", "Try 'kerbside run --help'"},
      {{"play", "--size", "20x20"}, R"(kerbside: --size: WIDTHxHEIGHT, each 100 to 8192, not "20x20")", "Try 'kerbside play --help'"},
      {{"play", "--size", "1280"}, R"(kerbside: --size: WIDTHxHEIGHT, each 100 to 8192, not "1280")", "Try 'kerbside play --help'"},
      {{"play", "--frames", "10"}, "kerbside: unknown option --frames", "Try 'kerbside play --help'"},
      {{"check", "--narrate"}, "kerbside: unknown option --narrate", "Try 'kerbside check --help'"},
      {{"run", "yard"}, "kerbside: unexpected argument yard", "Try 'kerbside run --help'"},
      {{"drive"}, "kerbside: unknown command drive (say run, play or check)", "Try 'kerbside --help'"},
      {{"--fast"}, "kerbside: unknown option --fast", "Try 'kerbside --help'"},
      {{}, "kerbside: say run, play or check", "Try 'kerbside --help'"},
  };
  for (const Mistake& mistake : mistakes) {
    // Names the words in a failure message, since all the cases share the same checks.
    SCOPED_TRACE(::testing::PrintToString(mistake.words));
    const Outcome outcome = Kerbside(mistake.words);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.FirstErrLine(), mistake.firstLine);
    EXPECT_THAT(outcome.SecondErrLine(), StartsWith(mistake.tryLine));
    // Nothing may reach stdout on a mistake, so a caller that pipes the output gets no stray text.
    EXPECT_EQ(outcome.out, "");
  }
}

TEST_F(CommandLine, OptionsTakeTheirValueAfterASpaceOrAnEqualsSign) {
  // The second form also uses 1, the largest step that --dt accepts.
  for (const auto& words : {RunYard({"--frames=10", "--dt=0.5"}), RunYard({"--frames", "10", "--dt", "1"})}) {
    SCOPED_TRACE(::testing::PrintToString(words));
    const Outcome outcome = Kerbside(words);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  }
}

TEST_F(CommandLine, HelpAndVersionGoToStdoutAndEndWell) {
  const Outcome version = Kerbside({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // The version comes from the build's own macro, so this check needs no change when the number
  // does.
  EXPECT_EQ(version.out, std::string("kerbside ") + KB_VERSION + "\n");

  const Outcome help = Kerbside({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_THAT(help.out, HasSubstr("run"));
  EXPECT_THAT(help.out, HasSubstr("F12"));

  const Outcome runHelp = Kerbside({"run", "--help"});
  EXPECT_EQ(runHelp.exitCode, 0);
  for (const char* option : {"--scene", "--script", "--content", "--prefs", "--dt", "--frames", "--screenshot-dir",
                             "--seed", "--narrate"})
    EXPECT_THAT(runHelp.out, HasSubstr(option));
  // Help that was asked for is a success, so stderr stays empty and the exit code is 0.
  EXPECT_EQ(runHelp.err, "");

  const Outcome playHelp = Kerbside({"play", "-h"});
  EXPECT_EQ(playHelp.exitCode, 0);
  EXPECT_THAT(playHelp.out, HasSubstr("--size"));
  // The play help must not mention --probe.
  EXPECT_THAT(playHelp.out, ::testing::Not(HasSubstr("--probe")));
}

TEST_F(CommandLine, PlayWithoutADisplaySaysSoAndEndsWithTwo) {
  // Hiding both display variables makes this give the same result on a desktop and on a build
  // machine.
  const Outcome outcome = Kerbside({"play", "--content", (dir / "content").string(), "--prefs", (dir / "prefs.db").string()}, false);
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_THAT(outcome.FirstErrLine(), HasSubstr("there is no display here"));
}

// A screenshot folder that cannot be made is found before the first step:
// one line naming the option and the reason, and 2.
TEST_F(CommandLine, AScreenshotFolderThatCannotBeMadeIsOneLineAndTwo) {
  // The temporary stream closes at the end of the statement, so the script is complete on disk
  // before the program starts.
  std::ofstream(dir / "shot.txt") << "scene yard\nscreenshot first\n";
  // /dev/null is not a folder, so nothing can be created beneath it, whatever rights the user has.
  const Outcome outcome = Kerbside(RunYard({"--script", (dir / "shot.txt").string(), "--screenshot-dir", "/dev/null/shots"}));
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_THAT(outcome.FirstErrLine(), StartsWith("--screenshot-dir /dev/null/shots: cannot be made"));
  // The first line break is also the last character, which means exactly one line was printed.
  EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
  EXPECT_EQ(outcome.out, "");
}

// A shot whose file cannot be written (here a folder stands in its place) is
// never reported as saved: the script's line and the reason, and 2.
TEST_F(CommandLine, AScreenshotThatCannotBeWrittenEndsWithTwo) {
  // A folder already bearing the picture's name makes opening that file for writing fail, while
  // the screenshot folder itself is fine.
  std::filesystem::create_directories(dir / "shots" / "first.png");
  std::ofstream(dir / "shot.txt") << "scene yard\nscreenshot first\n";
  const Outcome outcome = Kerbside(RunYard({"--script", (dir / "shot.txt").string(), "--screenshot-dir", (dir / "shots").string()}));
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_THAT(outcome.FirstErrLine(), HasSubstr("shot.txt:2: screenshot first: cannot write "));
  // The reason is the system's own text for opening a folder as a file.
  EXPECT_THAT(outcome.FirstErrLine(), HasSubstr("first.png: Is a directory"));
}

}  // namespace
