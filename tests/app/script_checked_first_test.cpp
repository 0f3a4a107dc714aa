// A script is checked whole before its first step runs: a mistake anywhere
// in it is bad input, and the store is left as it was.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

#include "platform/data/prefs_store.h"
#include "runner_fixture.h"

namespace {

using ::testing::HasSubstr;

struct ScriptCheckedFirst : runner_testing::RunnerTest {
  void SetUp() override {
    // The scene holds one Car with a RigidBody, so the object in each path resolves and a case
    // fails only for the mistake it is meant to show.
    WriteContent(R"({ "scenes": ["yard"] })", {{"yard", R"({ "objects": [
      { "name": "Car", "components": [ { "type": "RigidBody" } ] } ] })"}});
  }

  // A run over the test's content and store, as Run makes one.
  runner::RunOptions Options() {
    runner::RunOptions options;
    options.content = dir / "content";
    options.prefs = dir / "prefs.db";
    options.seed = 1;
    return options;
  }

  // Opens the store file again after the run, so the answer comes from what was left on disk.
  bool Stored(const std::string& key) { return platform::PrefsStore::Open(dir / "prefs.db")->Contains(key); }
};

TEST_F(ScriptCheckedFirst, AMistakeLateInTheScriptStopsItBeforeTheFirstStep) {
  struct Case {
    const char* step;
    const char* problem;
  };
  // `Rigidbody` differs from the scene's `RigidBody` only in the case of one letter, so type names
  // must match exactly. 1e400 is beyond the largest double, about 1.8e308, and cannot be read as a
  // finite number of seconds.
  const Case cases[] = {
      {"screenshot ../outside", "NAME must be a plain file name"},
      {"set /Car#RigidBody.mass nan", "nan is not a finite number"},
      {"expect field /Car#RigidBody.mass == 99999999999999999999", "99999999999999999999 is out of range"},
      {"expect has /Car#RigidBdy", "no component type is named RigidBdy"},
      {"set /Car#Rigidbody.mass 2", "no component type is named Rigidbody"},
      {"wait 1e400", "S must be a finite number of seconds from 0 up to 3600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    err.str("");
    std::string script = "pref int visits 1\nscene yard\n";
    for (int i = 0; i < 50; ++i) script += "frames 1\n";
    EXPECT_EQ(Run(script + c.step + "\n"), 2);
    EXPECT_THAT(err.str(), HasSubstr(std::string("script.txt:53: ") + c.step + ": " + c.problem));
    EXPECT_FALSE(Stored("visits"));
    EXPECT_EQ(out.str(), "");
  }
}

// At a short frame time (the run's, or one a `dt` step sets) a wait of a few
// minutes is more frames than a step may run.
TEST_F(ScriptCheckedFirst, AWaitIsHeldToTheMostFramesAStepRunsAtItsFrameTime) {
  struct Case {
    double runFrameTime;
    const char* script;
    const char* problem;
  };
  const Case cases[] = {
      {0.001, "pref int visits 1\nscene yard\nwait 300\n",
       "script.txt:3: wait 300: 300000 frames at a frame time of 0.001 s; a step runs at most 216000"},
      {1.0 / 60, "pref int visits 1\nscene yard\nwait 300\ndt 0.001\nwait 300\n",
       "script.txt:5: wait 300: 300000 frames at a frame time of 0.001 s; a step runs at most 216000"},
  };
  for (const Case& c : cases) {
    err.str("");
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the run reads it.
    std::ofstream(dir / "script.txt") << c.script;
    runner::RunOptions options = Options();
    options.script = dir / "script.txt";
    options.dt = c.runFrameTime;
    EXPECT_EQ(runner::RunHeadless(options, out, err), 2) << c.script;
    EXPECT_THAT(err.str(), HasSubstr(c.problem));
    EXPECT_FALSE(Stored("visits"));
  }
}

TEST_F(ScriptCheckedFirst, FramesAndFrameTimeOutsideTheirLimitsAreBadInput) {
  struct Case {
    std::optional<long> frames;
    double dt;
    const char* problem;
  };
  // 216001 and -1 lie just outside the range at either end. NaN compares false with both limits,
  // so a check that only rejects `dt <= 0` or `dt > 1` would let it through.
  const Case cases[] = {
      {216001, 1.0 / 60, "--frames is a whole number from 0 to 216000"},
      {-1, 1.0 / 60, "--frames is a whole number from 0 to 216000"},
      {10, 0, "the frame time must be above 0 s, at most 1 s"},
      {10, std::numeric_limits<double>::quiet_NaN(), "the frame time must be above 0 s, at most 1 s"},
  };
  for (const Case& c : cases) {
    err.str("");
    runner::RunOptions options = Options();
    options.scene = "yard";
    options.frames = c.frames;
    options.dt = c.dt;
    EXPECT_EQ(runner::RunHeadless(options, out, err), 2) << c.problem;
    EXPECT_THAT(err.str(), HasSubstr(c.problem));
  }
}

TEST_F(ScriptCheckedFirst, AFolderOrAMissingFileAsTheScriptIsBadInput) {
  std::filesystem::create_directories(dir / "scripts");
  struct Case {
    std::filesystem::path script;
    const char* problem;
  };
  for (const Case& c : {Case{dir / "scripts", ": is a folder, not a file"},
                        Case{dir / "nowhere.txt", ": no such file"}}) {
    err.str("");
    runner::RunOptions options = Options();
    options.script = c.script;
    EXPECT_EQ(runner::RunHeadless(options, out, err), 2) << c.script;
    // Compared whole: one message with the path and no line number, since no step was read.
    EXPECT_EQ(err.str(), c.script.string() + c.problem + "\n");
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
