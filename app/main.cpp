// kerbside: the game's command line.
//   kerbside run  [--scene NAME] [--script FILE] [--content DIR] [--prefs FILE]
//                 [--dt SECONDS] [--frames N] [--screenshot-dir DIR] [--seed N]
//   kerbside play [--content DIR] [--prefs FILE] [--scene NAME]
//   kerbside check [--content DIR]

#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#include "check.h"
#include "headless.h"
#include "scenario.h"

namespace {

std::filesystem::path DefaultPrefs() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path base = data && *data ? data : std::filesystem::path(home ? home : ".") / ".local/share";
  return base / "kerbside" / "prefs.db";
}

int Usage(const std::string& problem) {
  std::cerr << "kerbside: " << problem << "\n"
            << "usage: kerbside run [--scene NAME] [--script FILE] [--content DIR] [--prefs FILE]\n"
            << "                    [--dt SECONDS] [--frames N] [--screenshot-dir DIR] [--seed N]\n"
            << "       kerbside play [--content DIR] [--prefs FILE] [--scene NAME]\n"
            << "       kerbside check [--content DIR]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("say run, play or check");
  const std::string command = argv[1];
  std::map<std::string, std::string> flags;
  for (int i = 2; i < argc; ++i) {
    std::string flag = argv[i];
    if (flag == "--probe") {
      flags[flag] = "";
      continue;
    }
    if (flag.rfind("--", 0) != 0 || i + 1 >= argc) return Usage("unexpected argument " + flag);
    flags[flag] = argv[++i];
  }
  const std::map<std::string, bool> known = {{"--scene", true}, {"--script", true}, {"--content", true},
                                             {"--prefs", true}, {"--dt", true},     {"--frames", true},
                                             {"--screenshot-dir", true}, {"--seed", true}, {"--probe", true}};
  for (const auto& [flag, value] : flags)
    if (!known.count(flag)) return Usage("unknown option " + flag);

  runner::RunOptions options;
  if (flags.count("--content")) options.content = flags["--content"];
  if (command == "check") {
    for (const auto& [flag, value] : flags)
      if (flag != "--content") return Usage("check takes --content DIR only, not " + flag);
    return runner::CheckContent(options.content, std::cout, std::cerr);
  }
  options.prefs = flags.count("--prefs") ? std::filesystem::path(flags["--prefs"]) : DefaultPrefs();
  if (flags.count("--scene")) options.scene = flags["--scene"];
  if (flags.count("--script")) options.script = flags["--script"];
  if (flags.count("--screenshot-dir")) options.screenshotDir = flags["--screenshot-dir"];
  try {
    if (flags.count("--dt")) options.dt = std::stod(flags["--dt"]);
    if (flags.count("--frames")) options.frames = std::stol(flags["--frames"]);
  } catch (const std::exception&) {
    return Usage("--dt takes seconds and --frames a whole number");
  }
  if (options.dt <= 0) return Usage("--dt must be above 0");
  if (flags.count("--seed")) {
    options.seed = runner::ParseSeed(flags["--seed"]);
    if (!options.seed) return Usage("--seed takes a whole number from 0 up");
  }

  if (command == "run") return runner::RunHeadless(options, std::cout, std::cerr);
  if (command == "play") {
    // The desktop window is not built yet.
    if (flags.count("--probe")) return 1;
    std::cerr << "kerbside: the desktop window is not built yet; use `kerbside run`.\n";
    return 1;
  }
  return Usage("unknown command " + command);
}
