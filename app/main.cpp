// kerbside: the game's command line.
//   kerbside run  [--scene NAME] [--script FILE] [--content DIR] [--prefs FILE]
//                 [--dt SECONDS] [--frames N] [--screenshot-dir DIR] [--seed N] [--narrate]
//   kerbside play [--content DIR] [--prefs FILE] [--scene NAME] [--script FILE]
//                 [--screenshot-dir DIR] [--size WxH] [--seed N]
//   kerbside check [--content DIR]

#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "check.h"
#include "headless.h"
#include "scenario.h"
#include "window/desktop_keys.h"
#include "window/play.h"

namespace {

std::filesystem::path DefaultPrefs() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path base = data && *data ? data : std::filesystem::path(home ? home : ".") / ".local/share";
  return base / "kerbside" / "prefs.db";
}

void PrintUsage(std::ostream& to) {
  to << "usage: kerbside run [--scene NAME] [--script FILE] [--content DIR] [--prefs FILE]\n"
     << "                    [--dt SECONDS] [--frames N] [--screenshot-dir DIR] [--seed N] [--narrate]\n"
     << "       kerbside play [--content DIR] [--prefs FILE] [--scene NAME] [--script FILE]\n"
     << "                     [--screenshot-dir DIR] [--size WxH] [--seed N]\n"
     << "       kerbside check [--content DIR]\n";
}

int Usage(const std::string& problem) {
  std::cerr << "kerbside: " << problem << "\n";
  PrintUsage(std::cerr);
  return 2;
}

int Help() {
  PrintUsage(std::cout);
  std::cout << "keys in the window:\n";
  for (const window::DesktopKey& key : window::DesktopKeys()) std::cout << "  " << key.names << ": " << key.use << "\n";
  return 0;
}

// "1280x720": a width and a height of at least 1 pixel each.
std::optional<window::WindowSize> ParseSize(const std::string& text) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  try {
    size_t usedWidth = 0, usedHeight = 0;
    const int width = std::stoi(text.substr(0, x), &usedWidth);
    const int height = std::stoi(text.substr(x + 1), &usedHeight);
    if (usedWidth != x || usedHeight != text.size() - x - 1 || width < 1 || height < 1) return std::nullopt;
    return window::WindowSize{width, height};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("say run, play or check");
  const std::string command = argv[1];
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--help" || word == "-h") return Help();
    if (word == "--version") {
      std::cout << "kerbside " << KB_VERSION << "\n";
      return 0;
    }
  }
  std::map<std::string, std::string> flags;
  for (int i = 2; i < argc; ++i) {
    std::string flag = argv[i];
    if (flag == "--probe" || flag == "--narrate") {
      flags[flag] = "";
      continue;
    }
    if (flag.rfind("--", 0) != 0 || i + 1 >= argc) return Usage("unexpected argument " + flag);
    flags[flag] = argv[++i];
  }
  const std::map<std::string, bool> known = {{"--scene", true}, {"--script", true}, {"--content", true},
                                             {"--prefs", true}, {"--dt", true},     {"--frames", true},
                                             {"--screenshot-dir", true}, {"--seed", true}, {"--probe", true},
                                             {"--size", true}, {"--narrate", true}};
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

  if (flags.count("--narrate") && command != "run") return Usage("--narrate belongs to run");
  options.narrate = flags.count("--narrate") > 0;
  if (command == "run") {
    if (flags.count("--size") || flags.count("--probe")) return Usage("--size and --probe belong to play");
    return runner::RunHeadless(options, std::cout, std::cerr);
  }
  if (command == "play") {
    if (flags.count("--dt") || flags.count("--frames")) return Usage("play runs on real time: --dt and --frames belong to run");
    window::PlayOptions play;
    play.run = options;
    play.probe = flags.count("--probe") > 0;
    if (flags.count("--size")) {
      const std::optional<window::WindowSize> size = ParseSize(flags["--size"]);
      if (!size) return Usage("--size takes WIDTHxHEIGHT in pixels, such as 1280x720");
      play.size = *size;
    }
    return window::Play(play, std::cout, std::cerr);
  }
  return Usage("unknown command " + command);
}
