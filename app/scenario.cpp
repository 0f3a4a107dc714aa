#include "scenario.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace runner {
namespace {

// A number the runner can hold: steps read their numbers as floats.
bool IsNumber(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const float f = std::strtof(s.c_str(), &end);
  return end && *end == '\0' && errno != ERANGE && std::isfinite(f);
}

// A whole number within [min, max].
bool IsWholeNumber(const std::string& s, long long min, long long max) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long n = std::strtoll(s.c_str(), &end, 10);
  return end && *end == '\0' && errno != ERANGE && n >= min && n <= max;
}

bool IsInteger(const std::string& s) {
  return IsWholeNumber(s, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

// A path may be written in double quotes, for a name with a space in it.
bool IsPath(const Token& t) { return t.text.size() > 1 && t.text[0] == '/'; }
// "/A/B#Type"
bool IsComponentPath(const Token& t) {
  const size_t hash = t.text.find('#');
  return IsPath(t) && hash != std::string::npos && hash + 1 < t.text.size() && t.text.find('.', hash) == std::string::npos;
}
bool IsFieldPath(const Token& t) {
  if (t.text.size() > 1 && t.text[0] == '@') return t.text.find('.') != std::string::npos;
  size_t hash = t.text.find('#');
  return IsPath(t) && hash != std::string::npos && t.text.find('.', hash) != std::string::npos;
}
bool IsYesNo(const Token& t) { return !t.quoted && (t.text == "yes" || t.text == "no"); }
bool IsWord(const Token& t, const char* word) { return !t.quoted && t.text == word; }
bool IsNumberWord(const Token& t) { return !t.quoted && IsNumber(t.text); }
const std::set<std::string> kOps = {"==", "!=", "<", "<=", ">", ">=", "~="};
bool IsOp(const Token& t) { return !t.quoted && kOps.count(t.text) > 0; }
bool IsValue(const Token& t) { return !t.text.empty() || t.quoted; }

// "down PATH [finger N]", "up PATH [finger N]"
std::string CheckWidgetPointer(const std::vector<Token>& a) {
  if (a.empty() || !IsPath(a[0])) return "expects PATH [finger N]";
  return ReadPointerTail(a, 1, false).problem;
}

// "down at X Y [finger N]", and the same for move and up
std::string CheckScreenPointer(const std::vector<Token>& a) {
  if (a.size() < 2 || !IsNumberWord(a[0]) || !IsNumberWord(a[1])) return "expects at X Y [finger N]";
  return ReadPointerTail(a, 2, false).problem;
}

std::string CheckDrag(const std::vector<Token>& a) {
  if (a.size() < 3 || !IsPath(a[0]) || !IsNumberWord(a[1]) || !IsNumberWord(a[2]))
    return "expects PATH DX DY [from X Y] [finger N]";
  return ReadPointerTail(a, 3, true).problem;
}

// Each step: its words before the arguments, and a check of the arguments
// that returns what is wrong, or "" when they are fine.
using ArgCheck = std::function<std::string(const std::vector<Token>&)>;

ArgCheck Count(size_t n, std::function<std::string(const std::vector<Token>&)> more = {}) {
  return [n, more](const std::vector<Token>& a) -> std::string {
    if (a.size() != n) return "expects " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
    return more ? more(a) : "";
  };
}

const std::map<std::string, ArgCheck>& Steps() {
  static const std::map<std::string, ArgCheck> steps = {
      {"pref int", Count(2, [](auto& a) { return IsInteger(a[1].text) && !a[1].quoted ? "" : "VALUE must be a whole number"; })},
      {"pref str", Count(2, [](auto& a) { return a[1].quoted ? "" : "TEXT must be in double quotes"; })},
      {"scene", Count(1)},
      {"frames", Count(1, [](auto& a) {
         return IsWholeNumber(a[0].text, 0, std::numeric_limits<long>::max()) ? "" : "N must be a whole number";
       })},
      {"wait", Count(1, [](auto& a) { return IsNumber(a[0].text) ? "" : "S must be a number of seconds"; })},
      {"clock", Count(1, [](auto& a) {
         return a[0].text.size() > 1 && a[0].text[0] == '+' && IsNumber(a[0].text.substr(1)) ? "" : "expects +SECONDS";
       })},
      {"click", Count(1, [](auto& a) { return IsPath(a[0]) ? "" : "PATH must start with /"; })},
      {"down", CheckWidgetPointer},
      {"up", CheckWidgetPointer},
      {"down at", CheckScreenPointer},
      {"move at", CheckScreenPointer},
      {"up at", CheckScreenPointer},
      {"drag", CheckDrag},
      {"seed", Count(1, [](auto& a) { return !a[0].quoted && ParseSeed(a[0].text) ? "" : "N must be a whole number from 0 up"; })},
      {"key down", Count(1)},
      {"key up", Count(1)},
      {"tilt", Count(3, [](auto& a) {
         return IsNumber(a[0].text) && IsNumber(a[1].text) && IsNumber(a[2].text) ? "" : "expects X Y Z";
       })},
      {"move", Count(4, [](auto& a) {
         return IsPath(a[0]) && IsNumber(a[1].text) && IsNumber(a[2].text) && IsNumber(a[3].text) ? "" : "expects PATH X Y Z";
       })},
      {"velocity", Count(4, [](auto& a) {
         return IsPath(a[0]) && IsNumber(a[1].text) && IsNumber(a[2].text) && IsNumber(a[3].text) ? "" : "expects PATH X Y Z";
       })},
      {"call", [](const std::vector<Token>& a) -> std::string {
         if (a.empty() || a.size() > 2) return "expects PATH#Type.Operation [ARG]";
         return IsFieldPath(a[0]) && a[0].text[0] == '/' ? "" : "expects PATH#Type.Operation";
       }},
      {"active", Count(2, [](auto& a) { return IsPath(a[0]) && IsYesNo(a[1]) ? "" : "expects PATH yes/no"; })},
      {"enable", Count(2, [](auto& a) { return IsComponentPath(a[0]) && IsYesNo(a[1]) ? "" : "expects PATH#Type yes/no"; })},
      {"set", Count(2, [](auto& a) { return IsFieldPath(a[0]) && a[0].text[0] == '/' ? "" : "expects PATH#Type.NAME VALUE"; })},
      {"timescale", Count(1, [](auto& a) { return IsNumber(a[0].text) ? "" : "F must be a number"; })},
      {"visible", Count(2, [](auto& a) {
         return IsPath(a[0]) && (IsYesNo(a[1]) || a[1].text == "auto") ? "" : "expects PATH yes/no/auto";
       })},
      {"screenshot", Count(1)},
      {"fuel", Count(1, [](auto& a) { return IsNumber(a[0].text) ? "" : "F must be a number from 0 to 1"; })},
      {"ads init", Count(1, [](auto& a) { return a[0].text == "ok" || a[0].text == "fail" ? "" : "expects ok or fail"; })},
      {"ads fill", Count(1, [](auto& a) { return IsYesNo(a[0]) ? "" : "expects yes or no"; })},
      {"ads show", Count(1, [](auto& a) {
         return a[0].text == "watched" || a[0].text == "skipped" || a[0].text == "failed" ? "" : "expects watched, skipped or failed";
       })},
      {"web ok", Count(0)},
      {"web fail", Count(0)},
      {"money", Count(1, [](auto& a) { return IsInteger(a[0].text) && !a[0].quoted ? "" : "N must be a whole number"; })},
      {"expect text", Count(3, [](auto& a) {
         return IsPath(a[0]) && (a[1].text == "==" || a[1].text == "has") && a[2].quoted ? "" : "expects PATH == \"TEXT\" or PATH has \"TEXT\"";
       })},
      {"expect has", Count(1, [](auto& a) { return IsComponentPath(a[0]) ? "" : "expects PATH#Type"; })},
      {"expect hasnot", Count(1, [](auto& a) { return IsComponentPath(a[0]) ? "" : "expects PATH#Type"; })},
      {"expect gone", Count(1, [](auto& a) { return IsPath(a[0]) ? "" : "PATH must start with /"; })},
      {"expect active", Count(1, [](auto& a) { return IsPath(a[0]) ? "" : "PATH must start with /"; })},
      {"expect inactive", Count(1, [](auto& a) { return IsPath(a[0]) ? "" : "PATH must start with /"; })},
      {"expect field", Count(3, [](auto& a) {
         return IsFieldPath(a[0]) && IsOp(a[1]) && IsValue(a[2]) ? "" : "expects PATH#Type.NAME OP VALUE or @Service.NAME OP VALUE";
       })},
      {"expect pref", Count(3, [](auto& a) {
         return a[1].text == "==" && (a[2].quoted || IsInteger(a[2].text)) ? "" : "expects KEY == VALUE (a whole number or \"text\")";
       })},
      {"expect nopref", Count(1)},
      {"expect fuel", Count(2, [](auto& a) { return IsOp(a[0]) && IsNumber(a[1].text) ? "" : "expects OP F"; })},
      {"expect timescale", Count(2, [](auto& a) { return IsOp(a[0]) && IsNumber(a[1].text) ? "" : "expects OP F"; })},
      {"expect scene", Count(1)},
      {"expect audio", Count(1, [](auto& a) { return a[0].text == "paused" || a[0].text == "playing" ? "" : "expects paused or playing"; })},
      {"expect log", Count(1, [](auto& a) { return a[0].quoted ? "" : "TEXT must be in double quotes"; })},
      {"expect nolog", Count(1, [](auto& a) { return a[0].quoted ? "" : "TEXT must be in double quotes"; })},
      {"expect opened", Count(1, [](auto& a) { return a[0].quoted ? "" : "TEXT must be in double quotes"; })},
      {"expect notopened", Count(1, [](auto& a) { return a[0].quoted ? "" : "TEXT must be in double quotes"; })},
      {"expect quit", Count(0)},
      {"expect noquit", Count(0)},
  };
  return steps;
}

// Verbs of two words: "expect text", "pref int", "key down", "ads fill", "web ok".
const std::set<std::string> kTwoWordVerbs = {"expect", "pref", "key", "ads", "web"};
// Pointer verbs that take "at X Y" instead of a widget: "down at 640 360".
const std::set<std::string> kVerbsWithAt = {"down", "move", "up"};

std::string StripComment(const std::string& line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && quoted) {
      ++i;
      continue;
    }
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) {
      // '#' inside a path names a component: "/A#Type". A comment starts a
      // word, or follows white space.
      if (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t') return line.substr(0, i);
    }
  }
  return line;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

}  // namespace

PointerTail ReadPointerTail(const std::vector<Token>& a, size_t first, bool allowFrom) {
  PointerTail tail;
  bool fingerGiven = false;
  size_t i = first;
  while (i < a.size()) {
    if (IsWord(a[i], "finger") && !fingerGiven && i + 1 < a.size()) {
      if (a[i + 1].quoted || !IsWholeNumber(a[i + 1].text, 0, 9)) {
        tail.problem = "a finger is a number from 0 to 9";
        return tail;
      }
      tail.finger = std::stoi(a[i + 1].text);
      fingerGiven = true;
      i += 2;
    } else if (allowFrom && IsWord(a[i], "from") && !tail.from && i + 2 < a.size() && IsNumberWord(a[i + 1]) &&
               IsNumberWord(a[i + 2])) {
      tail.from = std::make_pair(std::stof(a[i + 1].text), std::stof(a[i + 2].text));
      i += 3;
    } else {
      tail.problem = allowFrom ? "expects [from X Y] [finger N] at the end" : "expects [finger N] at the end";
      return tail;
    }
  }
  return tail;
}

std::optional<uint64_t> ParseSeed(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  errno = 0;
  const unsigned long long seed = std::strtoull(text.c_str(), nullptr, 10);
  if (errno == ERANGE) return std::nullopt;
  return static_cast<uint64_t>(seed);
}

std::vector<Token> Tokenize(const std::string& line, std::string& error) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    Token token;
    if (line[i] == '"') {
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '\\' && i < line.size()) {
          token.text += line[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          token.text += c;
        }
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return {};
      }
    } else {
      int depth = 0;
      while (i < line.size() && (depth > 0 || (line[i] != ' ' && line[i] != '\t' && line[i] != '\r'))) {
        if (line[i] == '[') ++depth;
        if (line[i] == ']') --depth;
        token.text += line[i++];
      }
      if (depth != 0) {
        error = "a [ is not closed";
        return {};
      }
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

Script Script::Parse(const std::string& text, const std::string& file) {
  Script script;
  script.file = file;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    std::string source = Trim(StripComment(line));
    if (source.empty()) continue;
    auto fail = [&](const std::string& problem) {
      throw BadInput(file + ":" + std::to_string(number) + ": " + source + ": " + problem);
    };
    std::string error;
    std::vector<Token> tokens = Tokenize(source, error);
    if (!error.empty()) fail(error);
    Step step;
    step.line = number;
    step.source = source;
    size_t used = 1;
    step.verb = tokens[0].text;
    if (kTwoWordVerbs.count(step.verb)) {
      if (tokens.size() < 2) fail("incomplete step");
      step.verb += " " + tokens[1].text;
      used = 2;
    } else if (kVerbsWithAt.count(step.verb) && tokens.size() > 1 && IsWord(tokens[1], "at")) {
      step.verb += " at";
      used = 2;
    }
    auto it = Steps().find(step.verb);
    if (it == Steps().end() || tokens[0].quoted) fail("unknown step");
    step.args.assign(tokens.begin() + static_cast<long>(used), tokens.end());
    if (std::string problem = it->second(step.args); !problem.empty()) fail(problem);
    script.steps.push_back(std::move(step));
  }
  return script;
}

Script Script::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw BadInput(file.string() + ": cannot be read (missing or not a file)");
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string());
}

std::vector<std::string> Script::ScenesUsed() const {
  std::vector<std::string> scenes;
  for (const Step& step : steps)
    if (step.verb == "scene" && std::find(scenes.begin(), scenes.end(), step.args[0].text) == scenes.end())
      scenes.push_back(step.args[0].text);
  return scenes;
}

bool Script::Uses(const std::string& verb) const {
  return std::any_of(steps.begin(), steps.end(), [&](const Step& step) { return step.verb == verb; });
}

}  // namespace runner
