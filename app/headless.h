#pragma once
// The headless runner: plays a scenario script (or a number of frames of one
// scene) at a fixed frame time and reports the outcome as an exit code.
//   0  done, and every expect held
//   1  an expect failed: its line, the step and the value seen are printed
//   2  bad input: a file missing, a scene or script malformed

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace runner {

struct RunOptions {
  std::filesystem::path content = "content";
  std::filesystem::path prefs;
  std::optional<std::filesystem::path> script;
  std::optional<std::string> scene;
  double dt = 1.0 / 60;
  std::optional<long> frames;
  std::optional<std::filesystem::path> screenshotDir;
  // Without one (and without a `seed` step), the generator's own seed from
  // the wall clock is printed to the error stream.
  std::optional<uint64_t> seed;
};

int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace runner
