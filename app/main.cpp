// kerbside: the game's command line.
//   kerbside run  [--scene NAME] [--script FILE] [--content DIR] [--prefs FILE]
//                 [--dt SECONDS] [--frames N] [--screenshot-dir DIR] [--seed N] [--narrate]
//   kerbside play [--content DIR] [--prefs FILE] [--scene NAME] [--script FILE]
//                 [--screenshot-dir DIR] [--size WxH] [--seed N] [--record FILE] [--watch]
//                 [--fullscreen]
//   kerbside check [--content DIR]
//   kerbside --help | --version; COMMAND --help
// - Options take their value as `--opt value` or `--opt=value`; each is read
//   whole ("1e3" is no number of frames, "0.016abc" no frame time).
// - A mistake on the command line prints one line, then where to find help
//   ("Try 'kerbside run --help' ..."), and exits 2, as bad input does.
// - Results go to stdout, diagnostics to stderr. An exception nothing else
//   handled ends the program with "kerbside: internal error: WHAT", exit 2.

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "headless.h"
#include "install_paths.h"
#include "scenario.h"
#include "window/desktop_keys.h"
#include "window/play.h"

namespace {

constexpr int kSmallestWindowSide = 100;
constexpr int kLargestWindowSide = 8192;

std::filesystem::path DefaultPrefs() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path base = data && *data ? data : std::filesystem::path(home ? home : ".") / ".local/share";
  return base / "kerbside" / "prefs.db";
}

// "1280x720": a width and a height in pixels.
std::optional<window::WindowSize> ReadSize(const std::string& text) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const std::string_view whole = text;
  const auto width = runner::ParseWhole(whole.substr(0, x), kSmallestWindowSide, kLargestWindowSide);
  const auto height = runner::ParseWhole(whole.substr(x + 1), kSmallestWindowSide, kLargestWindowSide);
  if (!width || !height) return std::nullopt;
  return window::WindowSize{static_cast<int>(*width), static_cast<int>(*height)};
}

// A name or a path: any text but an empty one.
std::optional<std::string> ReadText(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

// An option whose text `read` turns into a value, or refuses with
// `--opt: WANTED, not "TEXT"`.
template <typename Value, typename Read>
CLI::Option* AddRead(CLI::App& command, const std::string& name, const std::string& type, const std::string& help,
                     const std::string& wanted, Read read, std::optional<Value>& into) {
  auto take = [name, wanted, read, &into](const std::string& text) {
    into = read(text);
    if (!into) throw CLI::ValidationError(name, wanted + ", not \"" + text + "\"");
  };
  return command.add_option_function<std::string>(name, take, help)->type_name(type);
}

std::string WindowKeys() {
  std::string keys = "Keys in the window:\n";
  for (const window::DesktopKey& key : window::DesktopKeys())
    keys.append("  ").append(key.names).append(": ").append(key.use).append("\n");
  keys += "A gamepad:\n";
  for (const window::DesktopKey& control : window::PadControls())
    keys.append("  ").append(control.names).append(": ").append(control.use).append("\n");
  return keys;
}

// What the command line says, before it becomes the runner's options.
struct Given {
  std::optional<std::string> content, prefs, scene, script, screenshotDir;
  std::optional<double> dt;
  std::optional<long> frames;
  std::optional<uint64_t> seed;
  std::optional<window::WindowSize> size;
  std::optional<std::string> record;
  bool narrate = false;
  bool watch = false;
  bool fullscreen = false;
  bool probe = false;

  runner::RunOptions ToRunOptions() const {
    runner::RunOptions options;
    options.content = content ? std::filesystem::path(*content) : runner::DefaultContent();
    options.prefs = prefs ? std::filesystem::path(*prefs) : DefaultPrefs();
    options.makePrefsFolder = !prefs;
    options.scene = scene;
    if (script) options.script = *script;
    if (screenshotDir) options.screenshotDir = *screenshotDir;
    if (dt) options.dt = *dt;
    options.frames = frames;
    options.seed = seed;
    options.narrate = narrate;
    return options;
  }
};

void AddContent(CLI::App& command, Given& given) {
  AddRead(command, "--content", "DIR", "the content folder (default: the installed content, else content/)", "a folder", ReadText, given.content);
}

void AddGameOptions(CLI::App& command, const std::string& screenshots, Given& given) {
  AddRead(command, "--scene", "NAME", "the scene to load first", "a scene name", ReadText, given.scene);
  AddRead(command, "--script", "FILE", "the scenario script to play", "a file", ReadText, given.script);
  AddContent(command, given);
  AddRead(command, "--prefs", "FILE", "the preference store (default $XDG_DATA_HOME/kerbside/prefs.db)", "a file",
          ReadText, given.prefs);
  AddRead(command, "--screenshot-dir", "DIR", screenshots, "a folder", ReadText, given.screenshotDir);
  AddRead(command, "--seed", "N", "seeds the random generator", "a whole number from 0 up", runner::ParseSeed,
          given.seed);
}

// Words a command does not know are left for Unexpected to name.
CLI::App* AddCommand(CLI::App& kerbside, const std::string& name, const std::string& description) {
  CLI::App* command = kerbside.add_subcommand(name, description);
  command->allow_extras();
  return command;
}

void AddRun(CLI::App& kerbside, Given& given) {
  CLI::App* run = AddCommand(kerbside, "run", "plays a script or a scene headless, at a fixed frame time");
  AddGameOptions(*run, "where a script's screenshots go (without it, none is saved)", given);
  AddRead(*run, "--dt", "SECONDS", "seconds a frame (default 1/60)", "seconds above 0, at most 1", runner::ParseFrameTime,
          given.dt);
  const auto frames = [](const std::string& text) -> std::optional<long> {
    if (const auto count = runner::ParseWhole(text, 1, runner::kMostFrames)) return static_cast<long>(*count);
    return std::nullopt;
  };
  AddRead(*run, "--frames", "N", "frames to run", "a whole number from 1 to " + std::to_string(runner::kMostFrames),
          frames, given.frames);
  run->add_flag("--narrate", given.narrate, "tells the scenes, the money and the fuel as the run goes");
}

void AddPlay(CLI::App& kerbside, Given& given) {
  CLI::App* play = AddCommand(kerbside, "play", "plays the game in a window");
  AddGameOptions(*play, "where screenshots go (default the current folder)", given);
  const std::string sides = std::to_string(kSmallestWindowSide) + " to " + std::to_string(kLargestWindowSide);
  AddRead(*play, "--size", "WxH", "the window's size in pixels (default 1280x720)", "WIDTHxHEIGHT, each " + sides,
          ReadSize, given.size);
  // For app/play.sh: exit 0 when a window can be opened here, 1 when not.
  AddRead(*play, "--record", "FILE", "writes the play as a script that `kerbside run` replays", "a file", ReadText,
          given.record);
  play->add_flag("--watch", given.watch, "loads the scene again when its file changes");
  play->add_flag("--fullscreen", given.fullscreen, "starts in full screen (F11 or Alt+Enter switches)");
  play->add_flag("--probe", given.probe)->group("");
  play->footer(WindowKeys());
}

void AddCheck(CLI::App& kerbside, Given& given) {
  CLI::App* check = AddCommand(kerbside, "check", "checks every scene of the content and the scene names they use");
  AddContent(*check, given);
}

// "kerbside run" when the mistake was made after `run`.
std::string CommandLineOf(const CLI::App& kerbside) {
  const std::vector<CLI::App*> commands = kerbside.get_subcommands();
  return commands.empty() ? "kerbside" : "kerbside " + commands.front()->get_name();
}

// What is wrong with the words once they are parsed: no command, or a word
// nothing took. "" when nothing is. (CLI11's own message lists the words it
// did not take out of order; the first one is what the user needs to see.)
std::string Unexpected(CLI::App& kerbside) {
  const std::vector<std::string> words = kerbside.remaining(true);
  const bool option = !words.empty() && words.front().rfind('-', 0) == 0;
  if (kerbside.get_subcommands().empty() && !option)
    return words.empty() ? "say run, play or check" : "unknown command " + words.front() + " (say run, play or check)";
  if (words.empty()) return "";
  return (option ? "unknown option " : "unexpected argument ") + words.front();
}

int Mistake(const std::string& commandLine, const std::string& what) {
  std::cerr << "kerbside: " << runner::Printable(what) << "\n"
            << "Try '" << commandLine << " --help' for more information.\n";
  return 2;
}

int Mistake(const CLI::App& kerbside, const std::string& what) { return Mistake(CommandLineOf(kerbside), what); }

// "--script=" gives an option no value; left to the parser it would take
// the next word for one. "" when no word does that.
std::string EmptyOptionValue(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--") break;
    if (word.starts_with("--") && word.size() > 3 && word.ends_with('=') && word.find('=') == word.size() - 1)
      return std::string(word.substr(0, word.size() - 1)) + ": an empty value (give it one, or leave the option out)";
  }
  return "";
}

int Start(int argc, char** argv) {
  CLI::App kerbside("Kerbside: a car-driving game in a small city, headless or in a window.", "kerbside");
  kerbside.set_version_flag("--version", std::string("kerbside ") + KB_VERSION);
  kerbside.allow_extras();
  Given given;
  AddRun(kerbside, given);
  AddPlay(kerbside, given);
  AddCheck(kerbside, given);
  kerbside.footer(WindowKeys());  // after the commands, which would take it over
  if (const std::string empty = EmptyOptionValue(argc, argv); !empty.empty()) {
    const std::string first = argc > 1 ? argv[1] : "";
    const bool known = first == "run" || first == "play" || first == "check";
    const std::string command = known ? first : "";
    return Mistake(command.empty() ? "kerbside" : "kerbside " + command, empty);
  }
  try {
    kerbside.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return kerbside.exit(e);
    return Mistake(kerbside, e.what());
  }
  if (const std::string problem = Unexpected(kerbside); !problem.empty()) return Mistake(kerbside, problem);

  const std::string command = kerbside.get_subcommands().front()->get_name();
  if (command == "check") return runner::CheckContent(given.ToRunOptions().content, std::cout, std::cerr);
  if (command == "run") return runner::RunHeadless(given.ToRunOptions(), std::cout, std::cerr);
  window::PlayOptions play;
  play.run = given.ToRunOptions();
  play.probe = given.probe;
  if (given.record) play.record = *given.record;
  play.watch = given.watch;
  play.fullscreen = given.fullscreen;
  if (given.size) play.size = *given.size;
  return window::Play(play, std::cout, std::cerr);
}

void ReportEscaped() {
  std::string what = "an exception of unknown type";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  std::cout.flush();
  std::cerr << "kerbside: internal error: " << runner::Printable(what) << std::endl;
}

// An exception that escapes another thread, or a noexcept function.
[[noreturn]] void EndOnUnhandled() {
  if (std::current_exception()) ReportEscaped();
  else std::cerr << "kerbside: internal error: ended without an exception" << std::endl;
  std::_Exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  std::set_terminate(EndOnUnhandled);
  try {
    return Start(argc, argv);
  } catch (...) {
    ReportEscaped();
    return 2;
  }
}
