/*
 * Runs a scene without objects through the headless runner and looks at what it says about its
 * random seed. A run without a seed has to announce the one it picked, and a seed from either the
 * options or the script has to keep err empty.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "headless.h"
#include "support/scratch_dir.h"

namespace {

struct HeadlessSeed : ::testing::Test {
  testing_support::ScratchDir dir;
  std::ostringstream out, err;

  void SetUp() override {
    std::filesystem::create_directories(dir / "content/scenes");
    std::ofstream(dir / "content/game.json") << R"({ "scenes": ["empty"], "settings": {} })";
    std::ofstream(dir / "content/scenes/empty.json") << R"({ "objects": [] })";
  }

  // Leaving seed out stands for a command line without --seed; the script may still set one.
  int Run(const std::string& script, std::optional<uint64_t> seed = {}) {
    std::ofstream(dir / "script.txt") << script;
    runner::RunOptions options;
    options.content = dir / "content";
    options.prefs = dir / "prefs.db";
    options.script = dir / "script.txt";
    options.seed = seed;
    return runner::RunHeadless(options, out, err);
  }
};

TEST_F(HeadlessSeed, ARunWithoutASeedSaysHowToRepeatIt) {
  ASSERT_EQ(Run("scene empty\n"), 0);
  std::smatch said;
  const std::string text = err.str();
  ASSERT_TRUE(std::regex_search(text, said, std::regex(R"(kerbside: random seed (\d+) \(--seed (\d+) repeats this run\))")))
      << text;
  // The number used and the number offered for repeating the run must agree.
  EXPECT_EQ(said[1], said[2]);
}

TEST_F(HeadlessSeed, AGivenSeedIsNotAnnounced) {
  struct Case {
    const char* script;
    std::optional<uint64_t> option;
  };
  // The seed comes from the option, from the script, or from both; in the last case the script
  // sets it only after the scene is loaded, and to 0, which is still a seed.
  const Case cases[] = {{"scene empty\n", 7}, {"seed 7\nscene empty\n", {}}, {"scene empty\nseed 0\n", 3}};
  for (const Case& c : cases) {
    err.str("");
    EXPECT_EQ(Run(c.script, c.option), 0) << c.script;
    EXPECT_EQ(err.str(), "") << c.script;
  }
}

}  // namespace
