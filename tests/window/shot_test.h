#pragma once
// A test that plays a scenario script in a window front end and reads back
// the screenshots it takes, from a folder of its own.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "headless.h"
#include "shot.h"
#include "window/window_host.h"

namespace window_testing {

class ShotTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    folder_ = std::filesystem::temp_directory_path() /
              ("kerbside-shots-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    IMG_Init(IMG_INIT_PNG);
  }
  void TearDown() override {
    IMG_Quit();
    std::filesystem::remove_all(folder_);
  }

  // The script against the shipped content, seed 1, screenshots into the folder.
  int Play(const std::string& script, window::WindowHost& host) {
    std::ofstream(folder_ / "script.txt") << script;
    runner::RunOptions options;
    options.content = std::filesystem::path(KB_SOURCE_DIR) / "content";
    options.prefs = folder_ / "prefs.db";
    options.script = folder_ / "script.txt";
    options.screenshotDir = folder_;
    options.seed = 1;
    return runner::RunScenario(options, host, out_, err_);
  }
  Shot Load(const std::string& name) const { return Shot::Load(folder_ / (name + ".png")); }

  std::filesystem::path folder_;
  std::ostringstream out_, err_;
};

}  // namespace window_testing
