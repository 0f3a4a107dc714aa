#pragma once
// Scenario scripts: plain text, one step a line, `#` starts a comment.
// A script is parsed and checked whole before anything runs; a malformed
// step is bad input, reported with its line.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/printable.h"
#include "platform/data/bounded_file.h"

namespace runner {

// Bad input: a malformed script or scene, a missing file. Exit code 2.
class BadInput : public platform::ShownError {
 public:
  using platform::ShownError::ShownError;
};

struct Token {
  std::string text;
  bool quoted = false;
};

struct Step {
  int line = 0;
  std::string source;  // the line as written, without its comment
  std::string verb;    // "expect text", "pref int", "click", ...
  std::vector<Token> args;
};

struct Script {
  std::string file;
  std::vector<Step> steps;

  // The most a script may be: longer ones are bad input.
  static constexpr size_t kMostLines = 1000000;
  static constexpr size_t kMostBytes = platform::kScriptLimit.mostBytes;

  // Throws BadInput naming the file and line.
  static Script Parse(const std::string& text, const std::string& file);
  static Script Load(const std::filesystem::path& file);
  // The scenes its `scene` steps load, in order of first use.
  std::vector<std::string> ScenesUsed() const;
  // Whether some step has this verb ("seed", "expect text").
  bool Uses(const std::string& verb) const;
};

// The optional words that end a pointer step: "[from X Y] [finger N]", in
// either order, each at most once. Fingers are 0 to 9; `from` is an offset
// from the widget's centre, in interface units.
struct PointerTail {
  int finger = 0;
  std::optional<std::pair<float, float>> from;
  std::string problem;  // what is wrong with the words, or ""
};
PointerTail ReadPointerTail(const std::vector<Token>& args, size_t first, bool allowFrom);

// ---- numbers ---------------------------------------------------------------
// Every number of a script (and of the command line) is read whole: no white
// space, no sign but a leading minus, nothing after it; out of its range, or
// not finite, it is no number.

// An hour at 60 frames a second: the most frames one step (a `frames`, a
// `wait`) or --frames runs.
constexpr long kMostFrames = 216000;
// The longest `wait`: an hour.
constexpr double kLongestWait = 3600;
// The furthest `clock +S` jumps at once: ten years.
constexpr double kLongestClockJump = 10 * 365 * 86400.0;
// The longest frame time (--dt): a second.
constexpr double kLongestFrameTime = 1;

// A whole number in decimal digits within [lowest, highest].
std::optional<int64_t> ParseWhole(std::string_view text, int64_t lowest, int64_t highest);
// A whole number the preference store can hold (32 bits).
std::optional<int32_t> ParseInt32(std::string_view text);
// A finite number (12, -0.5, 1e3) within [lowest, highest].
std::optional<double> ParseFinite(std::string_view text, double lowest, double highest);
// A finite number that fits a float: a coordinate, an offset, a level.
std::optional<float> ParseFloat(std::string_view text);
// A step's frame count, from 0 to kMostFrames.
std::optional<long> ParseFrameCount(std::string_view text);
// The frames `wait S` runs at a frame time of `dt` seconds: enough that S
// seconds have passed.
long FramesToWait(double seconds, double dt);
// A frame time: seconds above 0, at most kLongestFrameTime.
std::optional<double> ParseFrameTime(std::string_view text);
// A seed of the random generator: a whole number from 0 up, in digits only.
std::optional<uint64_t> ParseSeed(const std::string& text);
// The years the game's clock holds (platform::Clock::kEarliest to kLatest).
constexpr int kFirstClockYear = 1970;
constexpr int kLastClockYear = 2200;
// A UTC time as `clock at` writes it: 2026-12-24T18:00:00.250Z, the fraction
// of a second (up to 9 digits) optional, the Z required, the year from
// kFirstClockYear to kLastClockYear.
std::optional<std::chrono::system_clock::time_point> ParseUtcTime(std::string_view text);
// The same form with the fraction to the microsecond, or to the millisecond
// when that says it all: 2026-12-24T18:00:00.250Z.
std::string FormatUtcTime(std::chrono::system_clock::time_point instant);

// What a literal word of a step (a `set` value, a `call` argument, what an
// `expect field` compares with) holds when it is written as a number: a
// whole number (within 32 bits), another finite number, or a list of 2 to 4
// finite numbers in brackets, [1, 0.5, 2]. Any other word (true, none, a
// path, "text", an enumeration's name) holds none. `problem` tells what is
// wrong with a word written as a number that the runner cannot hold.
struct LiteralNumbers {
  std::variant<std::monostate, int32_t, double, std::vector<float>> value;
  std::string problem;
};
LiteralNumbers ReadLiteralNumbers(const Token& token);

// A screenshot's NAME: a plain file name inside the screenshot folder, so
// not empty, no '/', no "..", no leading '.', no NUL. Returns what is wrong,
// or "".
std::string ScreenshotNameProblem(const std::string& name);

// A text as a message shows it: control bytes written as escapes.
using platform::Printable;
// A script's line as a message quotes it: Printable, and at most 200
// characters, with "…" where it was cut.
std::string ShownLine(std::string_view line);

// Splits a line into words and "quoted texts" (with \" and \\ escapes);
// brackets keep a vector like [1, 2, 3] together as one word.
std::vector<Token> Tokenize(const std::string& line, std::string& error);

}  // namespace runner
