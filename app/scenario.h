#pragma once
// Scenario scripts: plain text, one step a line, `#` starts a comment.
// A script is parsed and checked whole before anything runs; a malformed
// step is bad input, reported with its line.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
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
};

// Splits a line into words and "quoted texts" (with \" and \\ escapes);
// brackets keep a vector like [1, 2, 3] together as one word.
std::vector<Token> Tokenize(const std::string& line, std::string& error);

}  // namespace runner
