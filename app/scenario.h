#pragma once
// Scenario scripts: plain text, one step a line, `#` starts a comment.
// A script is parsed and checked whole before anything runs; a malformed
// step is bad input, reported with its line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace runner {

// Bad input: a malformed script or scene, a missing file. Exit code 2.
class BadInput : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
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

// A seed of the random generator: a whole number from 0 up, in digits only.
std::optional<uint64_t> ParseSeed(const std::string& text);

// Splits a line into words and "quoted texts" (with \" and \\ escapes);
// brackets keep a vector like [1, 2, 3] together as one word.
std::vector<Token> Tokenize(const std::string& line, std::string& error);

}  // namespace runner
