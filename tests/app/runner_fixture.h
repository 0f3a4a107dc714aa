#pragma once
// Headless runs of a script over a content folder of the test's own, each
// with the store in the test's scratch folder and a fixed seed; what the
// runner prints is kept in `out` and `err`.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "headless.h"
#include "support/scratch_dir.h"

namespace runner_testing {

class RunnerTest : public ::testing::Test {
 protected:
  // game.json and each scene file, by scene name.
  void WriteContent(const std::string& gameJson,
                    std::initializer_list<std::pair<const char*, const char*>> scenes) {
    std::filesystem::create_directories(dir / "content/scenes");
    std::ofstream(dir / "content/game.json") << gameJson;
    for (const auto& [name, json] : scenes) std::ofstream(dir / "content/scenes" / (std::string(name) + ".json")) << json;
  }

  // Through `host` when one is given, as the window plays scripts.
  int Run(const std::string& script, std::optional<std::string> scene = {}, runner::ScenarioHost* host = nullptr) {
    std::ofstream(dir / "script.txt") << script;
    runner::RunOptions options;
    options.content = dir / "content";
    options.prefs = dir / "prefs.db";
    options.script = dir / "script.txt";
    options.scene = std::move(scene);
    options.seed = 1;
    return host ? runner::RunScenario(options, *host, out, err) : runner::RunHeadless(options, out, err);
  }

  testing_support::ScratchDir dir;
  std::ostringstream out, err;
};

}  // namespace runner_testing
