/*
 * Turns the text of a test script into a list of checked steps, and reads and writes the numbers
 * and times such steps use. Script::Load reads the file and hands it to Script::Parse, which takes
 * one line at a time: the comment is stripped, Tokenize splits the words, the verb is put together
 * and looked up in Steps, and the check found there judges the arguments. A check returns an empty
 * text when all is well; any other text is thrown as BadInput with the file, the line number and
 * the line itself. The number readers are shared by the checks and the public functions, so both
 * accept the same spelling.
 */
#include "scenario.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include <SDL_keyboard.h>

#include "platform/core/compat.h"
#include "platform/core/time.h"
#include "platform/data/bounded_file.h"
#include "platform/ui/gamepad.h"

namespace runner {
namespace {

// Quotes turn a number into text: 5 passes, "5" does not.
bool IsInteger(const Token& t) { return !t.quoted && ParseInt32(t.text); }
bool IsNumber(const std::string& s) { return ParseFloat(s).has_value(); }
bool IsNumberWord(const Token& t) { return !t.quoted && IsNumber(t.text); }
// Does not test the size of `a`: the caller must know that `first + count` words are there, from
// its own test or from Count.
bool AreNumberWords(const std::vector<Token>& a, size_t first, size_t count) {
  return std::all_of(a.begin() + static_cast<long>(first), a.begin() + static_cast<long>(first + count), IsNumberWord);
}

// A path may be written in double quotes, for a name with a space in it.
bool IsPathText(const std::string& s) { return s.size() > 1 && s[0] == '/'; }
bool IsPath(const Token& t) { return IsPathText(t.text); }
// "/A/B#Type"
bool IsComponentPath(const Token& t) {
  const size_t hash = t.text.find('#');
  if (hash == std::string::npos) return false;
  const std::string type = t.text.substr(hash + 1);
  // The type may hold neither '#' nor '.', so "/A#Type.NAME" is no component path and is left to
  // IsFieldPath.
  return IsPathText(t.text.substr(0, hash)) && !type.empty() && type.find_first_of("#.") == std::string::npos;
}
// "/A/B#Type.NAME" or "@Service.NAME"
bool IsFieldPath(const Token& t) {
  const std::string& s = t.text;
  // The dot is looked for after the '#', because object names may hold dots too:
  // "/A.1/B#Type.NAME" is split behind Type, not behind A.
  const size_t dot = s.find('.', s.find('#') == std::string::npos ? 0 : s.find('#'));
  if (dot == std::string::npos || dot + 1 == s.size()) return false;
  // `dot > 1` asks for at least one character between '@' and the dot, so "@.NAME" is refused.
  if (s[0] == '@') return dot > 1 && s.find('#') == std::string::npos;
  return IsComponentPath(Token{s.substr(0, dot), false});
}
bool IsYesNo(const Token& t) { return !t.quoted && (t.text == "yes" || t.text == "no"); }
bool IsWord(const Token& t, const char* word) { return !t.quoted && t.text == word; }
bool IsOneOf(const Token& t, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(), [&](const char* word) { return IsWord(t, word); });
}
const std::set<std::string> kOps = {"==", "!=", "<", "<=", ">", ">=", "~="};
bool IsOp(const Token& t) { return !t.quoted && kOps.count(t.text) > 0; }
// An empty text counts as a value when it is quoted, so a field can be compared with "".
bool IsValue(const Token& t) { return !t.text.empty() || t.quoted; }
bool IsText(const Token& t) { return t.quoted; }

constexpr double kMostTimeScale = platform::Time::kMaxTimeScale;

// For limits shown in messages: std::to_string of a double would add six decimals. A fraction is
// dropped.
std::string Whole(double n) { return std::to_string(static_cast<long long>(n)); }
const std::string kInt32Range =
    std::to_string(std::numeric_limits<int32_t>::min()) + " to " + std::to_string(std::numeric_limits<int32_t>::max());

// A literal that is written as a number must be one the runner can hold.
std::string LiteralProblem(const Token& t) { return ReadLiteralNumbers(t).problem; }

// "down PATH [finger N]", "up PATH [finger N]"
std::string CheckWidgetPointer(const std::vector<Token>& a) {
  // Stands in the table without Count, because the tail is optional and the number of words
  // varies; so it tests the size itself before it touches a word.
  if (a.empty() || !IsPath(a[0])) return "expects PATH [finger N]";
  return ReadPointerTail(a, 1, false).problem;
}

// "down at X Y [finger N]", and the same for move and up
std::string CheckScreenPointer(const std::vector<Token>& a) {
  if (a.size() < 2 || !AreNumberWords(a, 0, 2)) return "expects at X Y [finger N]";
  return ReadPointerTail(a, 2, false).problem;
}

std::string CheckDrag(const std::vector<Token>& a) {
  // In "drag /A 10 0 from 5 5 finger 1" the path and the two distances are words 0 to 2, and the
  // tail starts at word 3.
  if (a.size() < 3 || !IsPath(a[0]) || !AreNumberWords(a, 1, 2)) return "expects PATH DX DY [from X Y] [finger N]";
  return ReadPointerTail(a, 3, true).problem;
}

// "tilt X Y Z"; "move PATH X Y Z", "velocity PATH X Y Z"
std::string CheckVector(const std::vector<Token>& a, size_t first) {
  // Needs three words from `first` on. The table sees to it: tilt counts 3 words and starts at 0,
  // move and velocity count 4 and start at 1.
  return AreNumberWords(a, first, 3) ? "" : "X Y Z must be finite numbers";
}
std::string CheckPlacement(const std::vector<Token>& a) {
  return IsPath(a[0]) ? CheckVector(a, 1) : "expects PATH X Y Z";
}

// "set PATH#Type.NAME VALUE": `enabled` takes true or false.
std::string CheckSet(const std::vector<Token>& a) {
  // IsFieldPath also accepts "@Service.NAME"; the test of the first character leaves that form to
  // `expect field`.
  if (!IsFieldPath(a[0]) || a[0].text[0] != '/') return "expects PATH#Type.NAME VALUE";
  // Checked apart, since LiteralProblem finds no fault with a word that is not a number, such as
  // yes.
  if (a[0].text.ends_with(".enabled") && !IsOneOf(a[1], {"true", "false"})) return "enabled is true or false";
  return LiteralProblem(a[1]);
}

std::string CheckCall(const std::vector<Token>& a) {
  // The argument is optional, so this check counts its words itself instead of using Count.
  if (a.empty() || a.size() > 2) return "expects PATH#Type.Operation [ARG]";
  if (!IsFieldPath(a[0]) || a[0].text[0] != '/') return "expects PATH#Type.Operation";
  return a.size() > 1 ? LiteralProblem(a[1]) : "";
}

std::string CheckExpectField(const std::vector<Token>& a) {
  if (!IsFieldPath(a[0]) || !IsOp(a[1]) || !IsValue(a[2]))
    return "expects PATH#Type.NAME OP VALUE or @Service.NAME OP VALUE";
  // A word that does not look like a number passes here; a number that cannot be held, such as
  // 99999999999, is refused before the script runs.
  return LiteralProblem(a[2]);
}

// "expect fuel OP F", "expect timescale OP F"
std::string CheckCompareNumber(const std::vector<Token>& a) {
  if (!IsOp(a[0])) return "expects OP F";
  return IsNumberWord(a[1]) ? "" : "F must be a finite number";
}

std::string CheckWait(const std::vector<Token>& a) {
  return !a[0].quoted && ParseFinite(a[0].text, 0, kLongestWait)
             ? ""
             : "S must be a finite number of seconds from 0 up to " + Whole(kLongestWait);
}

// A key as SDL names it, or a pad's button; any other name is a mistake,
// which no keyboard or pad would ever press.
bool IsKeyName(const Token& t) {
  // Pad buttons are not keys to SDL, so they are looked up in their own list, by their exact
  // spelling.
  const auto& buttons = platform::pad::kButtons;
  return (!t.text.empty() && SDL_GetKeyFromName(t.text.c_str()) != SDLK_UNKNOWN) ||
         std::find(buttons.begin(), buttons.end(), t.text) != buttons.end();
}
const std::string kKeyNames =
    "NAME must be a key name SDL knows, such as Escape, W, Up, Space or \"Left Shift\", or a pad's button (\"Pad A\")";

std::string CheckClock(const std::vector<Token>& a) {
  const std::string& s = a[0].text;
  // The size test asks for something after the '+', so "+" alone is refused.
  if (a[0].quoted || s.size() < 2 || s[0] != '+') return "expects +SECONDS";
  // The number is read without its plus sign. "+-5" becomes -5 here and falls below the lower
  // limit of 0.
  return ParseFinite(s.substr(1), 0, kLongestClockJump)
             ? ""
             : "S must be a finite number of seconds from 0 up to " + Whole(kLongestClockJump);
}

// Each step: its words before the arguments, and a check of the arguments
// that returns what is wrong, or "" when they are fine.
using ArgCheck = std::function<std::string(const std::vector<Token>&)>;

// Runs `more` after the count has matched, so a check wrapped in it may index its `n` words
// without testing the size. Without `more` the count is the whole check.
ArgCheck Count(size_t n, std::function<std::string(const std::vector<Token>&)> more = {}) {
  return [n, more](const std::vector<Token>& a) -> std::string {
    if (a.size() != n) return "expects " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
    return more ? more(a) : "";
  };
}

// A step with one argument that must pass `holds`, or else `problem`.
ArgCheck One(std::function<bool(const Token&)> holds, std::string problem) {
  // The problem is one fixed text, so it has to describe the whole rule and not the word that
  // broke it.
  return Count(1, [holds, problem](auto& a) { return holds(a[0]) ? "" : problem; });
}

// The checks of every step, by verb. A step whose arguments pass its check
// can be carried out as written: what is left for run time is what the game
// holds then (an object at a path, a component on it).
const std::map<std::string, ArgCheck>& Steps() {
  // The table is built at the first call and kept. Its keys must be spelled as Parse puts verbs
  // together, with one space between the words: a new two-word verb also needs its first word in
  // kTwoWordVerbs, or "at" as its second word and its first in kVerbsWithAt, or no line will reach
  // its entry.
  const std::string text = "TEXT must be in double quotes";
  const std::string wholePath = "PATH must start with /";
  static const std::map<std::string, ArgCheck> steps = {
      {"pref int", Count(2, [](auto& a) { return IsInteger(a[1]) ? "" : "VALUE must be a whole number from " + kInt32Range; })},
      {"pref str", Count(2, [](auto& a) { return a[1].quoted ? "" : "TEXT must be in double quotes"; })},
      {"scene", Count(1)},
      {"frames", One([](const Token& t) { return !t.quoted && ParseFrameCount(t.text); },
                     "N must be a whole number from 0 to " + std::to_string(kMostFrames))},
      {"wait", Count(1, CheckWait)},
      {"clock", Count(1, CheckClock)},
      {"click", One(IsPath, wholePath)},
      {"down", CheckWidgetPointer},
      {"up", CheckWidgetPointer},
      {"down at", CheckScreenPointer},
      {"move at", CheckScreenPointer},
      {"up at", CheckScreenPointer},
      {"drag", CheckDrag},
      {"seed", One([](const Token& t) { return !t.quoted && ParseSeed(t.text); }, "N must be a whole number from 0 up")},
      {"key down", One(IsKeyName, kKeyNames)},
      {"key up", One(IsKeyName, kKeyNames)},
      {"press", One(IsKeyName, kKeyNames)},
      {"axis", Count(2, [](auto& a) {
         // The axis name may be quoted, as it holds spaces; the value must be a bare number.
         return platform::pad::IsAxis(a[0].text) && !a[1].quoted && ParseFinite(a[1].text, -1, 1)
                    ? ""
                    : "expects NAME VALUE: a pad axis (\"Pad Left X\", \"Pad Left Y\", \"Pad Left Trigger\", "
                      "\"Pad Right Trigger\") and a number from -1 to 1";
       })},
      {"release", One(IsKeyName, kKeyNames)},
      {"clock at", One([](const Token& t) { return !t.quoted && ParseUtcTime(t.text); },
                       "TIME must be a UTC time in the years " + std::to_string(kFirstClockYear) + " to " +
                           std::to_string(kLastClockYear) + ", such as 2026-12-24T18:00:00.250Z")},
      {"dt", One([](const Token& t) { return !t.quoted && ParseFrameTime(t.text); },
                 "S must be seconds above 0, at most " + Whole(kLongestFrameTime))},
      {"tilt", Count(3, [](auto& a) { return CheckVector(a, 0); })},
      {"move", Count(4, CheckPlacement)},
      {"velocity", Count(4, CheckPlacement)},
      {"call", CheckCall},
      {"active", Count(2, [](auto& a) { return IsPath(a[0]) && IsYesNo(a[1]) ? "" : "expects PATH yes/no"; })},
      {"enable", Count(2, [](auto& a) { return IsComponentPath(a[0]) && IsYesNo(a[1]) ? "" : "expects PATH#Type yes/no"; })},
      {"set", Count(2, CheckSet)},
      {"timescale", One([](const Token& t) { return !t.quoted && ParseFinite(t.text, 0, kMostTimeScale); },
                        "F must be a finite number from 0 to " + Whole(kMostTimeScale))},
      {"visible", Count(2, [](auto& a) {
         return IsPath(a[0]) && (IsYesNo(a[1]) || IsWord(a[1], "auto")) ? "" : "expects PATH yes/no/auto";
       })},
      {"screenshot", Count(1, [](auto& a) { return ScreenshotNameProblem(a[0].text); })},
      {"fuel", One([](const Token& t) { return !t.quoted && ParseFinite(t.text, 0, 1); }, "F must be a number from 0 to 1")},
      {"ads init", One([](const Token& t) { return IsOneOf(t, {"ok", "fail"}); }, "expects ok or fail")},
      {"ads fill", One(IsYesNo, "expects yes or no")},
      {"ads show", One([](const Token& t) { return IsOneOf(t, {"watched", "skipped", "failed"}); },
                       "expects watched, skipped or failed")},
      {"ads end", One([](const Token& t) { return IsOneOf(t, {"watched", "skipped"}); }, "expects watched or skipped")},
      {"web ok", Count(0)},
      {"web fail", Count(0)},
      {"web answer", One([](const Token& t) { return IsOneOf(t, {"ok", "fail"}); }, "expects ok or fail")},
      {"money", One(IsInteger, "N must be a whole number from " + kInt32Range)},
      {"expect text", Count(3, [](auto& a) {
         return IsPath(a[0]) && IsOneOf(a[1], {"==", "has"}) && a[2].quoted ? "" : "expects PATH == \"TEXT\" or PATH has \"TEXT\"";
       })},
      {"expect has", One(IsComponentPath, "expects PATH#Type")},
      {"expect hasnot", One(IsComponentPath, "expects PATH#Type")},
      {"expect gone", One(IsPath, wholePath)},
      {"expect active", One(IsPath, wholePath)},
      {"expect inactive", One(IsPath, wholePath)},
      {"expect field", Count(3, CheckExpectField)},
      {"expect pref", Count(3, [](auto& a) {
         // Takes the same two kinds of value as `pref int` and `pref str`: a bare whole number of
         // 32 bits, or a quoted text.
         return IsWord(a[1], "==") && (a[2].quoted || IsInteger(a[2])) ? "" : "expects KEY == VALUE (a whole number or \"text\")";
       })},
      {"expect nopref", Count(1)},
      {"expect fuel", Count(2, CheckCompareNumber)},
      {"expect timescale", Count(2, CheckCompareNumber)},
      {"expect scene", Count(1)},
      {"expect audio", One([](const Token& t) { return IsOneOf(t, {"paused", "playing"}); }, "expects paused or playing")},
      {"expect log", One(IsText, text)},
      {"expect nolog", One(IsText, text)},
      {"expect opened", One(IsText, text)},
      {"expect notopened", One(IsText, text)},
      {"expect quit", Count(0)},
      {"expect noquit", Count(0)},
  };
  return steps;
}

// Verbs of two words: "expect text", "pref int", "key down", "ads fill", "web ok".
const std::set<std::string> kTwoWordVerbs = {"expect", "pref", "key", "ads", "web"};
// Verbs that take "at" before their arguments: "down at 640 360", "clock at TIME".
const std::set<std::string> kVerbsWithAt = {"down", "move", "up", "clock"};

std::string StripComment(const std::string& line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    // Inside quotes a backslash hides the next character, as in Tokenize; otherwise \" would seem
    // to end the text and a later # could cut it off.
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

// The '\r' goes too, since std::getline leaves it at the end of each line of a file with Windows
// line ends. A line of blanks alone becomes empty.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

}  // namespace

// Reads the optional words at the end of a pointer step, from index `first`. The two parts may
// come in either order, each at most once; what was read before a problem stays in the result, so
// `problem` must be looked at first.
PointerTail ReadPointerTail(const std::vector<Token>& a, size_t first, bool allowFrom) {
  PointerTail tail;
  bool fingerGiven = false;
  size_t i = first;
  while (i < a.size()) {
    // A second "finger", or one with no word after it, fails this test and ends in the last branch
    // as a misplaced word.
    if (IsWord(a[i], "finger") && !fingerGiven && i + 1 < a.size()) {
      const std::optional<int64_t> finger = a[i + 1].quoted ? std::nullopt : ParseWhole(a[i + 1].text, 0, 9);
      if (!finger) {
        tail.problem = "a finger is a number from 0 to 9";
        return tail;
      }
      tail.finger = static_cast<int>(*finger);
      fingerGiven = true;
      i += 2;
    } else if (allowFrom && IsWord(a[i], "from") && !tail.from && i + 2 < a.size() && AreNumberWords(a, i + 1, 2)) {
      // Both values can be taken without a test, because AreNumberWords has just run ParseFloat on
      // the same two words.
      tail.from = std::make_pair(*ParseFloat(a[i + 1].text), *ParseFloat(a[i + 2].text));
      i += 3;
    } else {
      tail.problem = allowFrom ? "expects [from X Y] [finger N] at the end" : "expects [finger N] at the end";
      return tail;
    }
  }
  return tail;
}

namespace {

// from_chars, and nothing left after the number.
template <typename Number>
std::optional<Number> ReadWhole(std::string_view text) {
  // Whole means the entire text, not a whole number: it serves double as well. "12x" is refused
  // because reading stops before the end, and so is an empty text.
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, problem] = platform::FromChars(text.data(), end, value);
  if (text.empty() || problem != std::errc() || stop != end) return std::nullopt;
  return value;
}

// The words from_chars would read as a number that is not finite.
bool NamesInfinityOrNan(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  std::string lower(text);
  // The cast to unsigned char is needed: std::tolower is undefined for the negative values a plain
  // char can have.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "inf" || lower == "infinity" || lower == "nan" || lower.starts_with("nan(");
}

// Written as a number: a digit first, after a sign or a point; or a word
// for infinity or not-a-number.
bool WrittenAsNumber(std::string_view text) {
  // Judges by the beginning alone, so "3D" and "1.2.3" count as numbers and are later refused as
  // such, rather than taken quietly for text. "-.5" counts too; "-" and ".x" do not.
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  if (i < text.size() && text[i] == '.') ++i;
  if (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) return true;
  return NamesInfinityOrNan(text);
}

// One leading minus is allowed. A point or an exponent makes it false, and that is how 5 becomes a
// whole number and 5.0 a double.
bool AllDigits(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// "[1, 0.5, 2]": its parts, or nothing when the word is not bracketed.
std::optional<std::vector<std::string_view>> ListParts(std::string_view text) {
  // The parts are views into `text`, so they must not outlive it.
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
  std::vector<std::string_view> parts;
  std::string_view inside = text.substr(1, text.size() - 2);
  // "[]" is a list of no parts, which is different from no list.
  if (TrimView(inside).empty()) return parts;
  // For "[1, 0.5, 2]" the loop takes 1 and 0.5 and leaves " 2", which has no comma after it and is
  // added below.
  for (size_t comma; (comma = inside.find(',')) != std::string_view::npos; inside.remove_prefix(comma + 1))
    parts.push_back(TrimView(inside.substr(0, comma)));
  parts.push_back(TrimView(inside));
  return parts;
}

LiteralNumbers ReadList(const std::vector<std::string_view>& parts) {
  LiteralNumbers read;
  std::vector<float> numbers;
  for (std::string_view part : parts) {
    const std::optional<float> number = ParseFloat(part);
    if (!number) {
      read.problem = std::string(part) + " is not a finite number";
      return read;
    }
    numbers.push_back(*number);
  }
  // Two to four numbers are accepted; a list of one, or of five, gets a problem and no value.
  if (numbers.size() < 2 || numbers.size() > 4)
    read.problem = "a list of " + std::to_string(numbers.size()) + " numbers is neither a vector nor a colour";
  else read.value = std::move(numbers);
  return read;
}

}  // namespace

// Both limits are allowed values. A number too big for 64 bits is refused by the reading itself.
std::optional<int64_t> ParseWhole(std::string_view text, int64_t lowest, int64_t highest) {
  const std::optional<int64_t> value = ReadWhole<int64_t>(text);
  if (!value || *value < lowest || *value > highest) return std::nullopt;
  return value;
}

// Read with 64 bits first, so that 2147483648 is seen as a number and then refused by its range.
std::optional<int32_t> ParseInt32(std::string_view text) {
  const auto value = ParseWhole(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  if (!value) return std::nullopt;
  return static_cast<int32_t>(*value);
}

std::optional<double> ParseFinite(std::string_view text, double lowest, double highest) {
  const std::optional<double> value = ReadWhole<double>(text);
  // The test for finite is not covered by the limits: NaN is neither below the lowest nor above
  // the highest and would pass both comparisons.
  if (!value || !std::isfinite(*value) || *value < lowest || *value > highest) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view text) {
  // The limits keep the narrowing to float defined: 1e39 fits a double but is refused here instead
  // of being cast.
  const std::optional<double> value = ParseFinite(text, -FLT_MAX, FLT_MAX);
  if (!value) return std::nullopt;
  return static_cast<float>(*value);
}

std::optional<long> ParseFrameCount(std::string_view text) {
  const std::optional<int64_t> value = ParseWhole(text, 0, kMostFrames);
  if (!value) return std::nullopt;
  return static_cast<long>(*value);
}

// Rounds up, so the wait is not cut short: 0.51 s at 1/60 s a frame is 30.6, so 31 frames. `dt`
// must be above 0, which ParseFrameTime assures for a length it has read.
long FramesToWait(double seconds, double dt) {
  // The small allowance keeps `wait 0.5` at 30 frames of 1/60 s, despite rounding.
  const double frames = std::ceil(seconds / dt - 1e-9);
  // A quotient beyond the range of long is cut to its largest value before the cast, and one below
  // zero is raised to 0.
  return frames > static_cast<double>(std::numeric_limits<long>::max()) ? std::numeric_limits<long>::max()
                                                                          : static_cast<long>(std::max(frames, 0.0));
}

std::optional<double> ParseFrameTime(std::string_view text) {
  const std::optional<double> value = ParseFinite(text, 0, kLongestFrameTime);
  // ParseFinite allows its lower limit, so 0 has to be refused separately; FramesToWait divides by
  // the frame's length.
  if (!value || *value <= 0) return std::nullopt;
  return value;
}

// Uses the full range of 64 bits without a sign, which ParseWhole cannot give because its limits
// are signed.
std::optional<uint64_t> ParseSeed(const std::string& text) { return ReadWhole<uint64_t>(text); }

std::optional<std::chrono::system_clock::time_point> ParseUtcTime(std::string_view text) {
  // 2026-12-24T18:00:00.250Z: the fixed part, then the fraction, then Z.
  constexpr size_t kFixed = 19;
  // At least 20 characters: the 19 fixed ones and the Z. The fixed positions looked at below are
  // therefore there.
  if (text.size() < kFixed + 1 || text.back() != 'Z') return std::nullopt;
  const std::string_view fixed = text.substr(0, kFixed);
  for (size_t i : {4, 7}) if (fixed[i] != '-') return std::nullopt;
  if (fixed[10] != 'T' || fixed[13] != ':' || fixed[16] != ':') return std::nullopt;
  auto field = [&](size_t at, size_t length, int lowest, int highest) -> std::optional<int> {
    const std::string_view digits = fixed.substr(at, length);
    // Digits are tested first because the number reader would take a minus sign, and "-1" would
    // fill a field of two characters.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    const std::optional<int> n = ReadWhole<int>(digits);
    return n && *n >= lowest && *n <= highest ? n : std::nullopt;
  };
  const auto year = field(0, 4, kFirstClockYear, kLastClockYear), month = field(5, 2, 1, 12), day = field(8, 2, 1, 31);
  const auto hour = field(11, 2, 0, 23), minute = field(14, 2, 0, 59), second = field(17, 2, 0, 59);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                                         std::chrono::day{static_cast<unsigned>(*day)}};
  // Each field was checked alone, so 2026-02-30 gets this far; only here is the day compared with
  // the length of its month.
  if (!date.ok()) return std::nullopt;
  std::chrono::nanoseconds fraction{0};
  std::string_view rest = text.substr(kFixed, text.size() - kFixed - 1);
  if (!rest.empty()) {
    // The point and one to nine digits. A bare point, as in "18:00:00.Z", is refused.
    if (rest[0] != '.' || rest.size() < 2 || rest.size() > 10) return std::nullopt;
    rest.remove_prefix(1);
    int64_t nanos = 0;
    // Missing digits count as zeros up to nine, which gives nanoseconds: "250" is read as
    // 250000000.
    for (size_t i = 0; i < 9; ++i) {
      const char c = i < rest.size() ? rest[i] : '0';
      if (c < '0' || c > '9') return std::nullopt;
      nanos = nanos * 10 + (c - '0');
    }
    fraction = std::chrono::nanoseconds{nanos};
  }
  const auto instant = std::chrono::sys_days{date} + std::chrono::hours{*hour} + std::chrono::minutes{*minute} +
                       std::chrono::seconds{*second} + fraction;
  // Fits the instant to the system clock's own tick; digits finer than that are dropped.
  return std::chrono::time_point_cast<std::chrono::system_clock::duration>(instant);
}

std::string FormatUtcTime(std::chrono::system_clock::time_point instant) {
  // Rounds down, not towards zero, so that an instant before 1970 still falls on the right day
  // with a time of day that is not negative.
  const auto micros = std::chrono::floor<std::chrono::microseconds>(instant);
  const auto days = std::chrono::floor<std::chrono::days>(micros);
  const std::chrono::year_month_day date{days};
  const std::chrono::hh_mm_ss time{micros - days};
  const long fraction = static_cast<long>(time.subseconds().count());
  char text[96];  // room for any field the compiler can imagine, so it sees no cut
  // Three decimals when the microseconds are whole milliseconds, else six: 250000 is written .250
  // and 250125 is written .250125. ParseUtcTime reads both forms back.
  if (fraction % 1000 == 0)
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ld.%03ldZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                  static_cast<long>(time.seconds().count()), fraction / 1000);
  else
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ld.%06ldZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                  static_cast<long>(time.seconds().count()), fraction);
  return text;
}

// Has three outcomes: `value` for a number or list, `problem` for one that cannot be held, and
// neither for a word or quoted text that was not meant as a number. Callers must tell the last two
// apart.
LiteralNumbers ReadLiteralNumbers(const Token& token) {
  LiteralNumbers read;
  if (token.quoted) return read;
  const std::string& text = token.text;
  if (const auto parts = ListParts(text)) {
    // With one part that is not a number, as in "[a, 1]", the whole word is ordinary text. "[]"
    // does go to ReadList, since std::all_of holds for no parts, and is refused there as a list of
    // 0 numbers.
    if (std::all_of(parts->begin(), parts->end(), WrittenAsNumber)) return ReadList(*parts);
    return read;
  }
  if (!WrittenAsNumber(text)) return read;
  // Digits alone must fit 32 bits and do not fall back to a double: 3000000000 is refused, while
  // 3000000000.0 is read as one.
  if (AllDigits(text)) {
    if (const std::optional<int32_t> whole = ParseInt32(text)) read.value = *whole;
    else read.problem = text + " is out of range: a whole number is from " + kInt32Range;
  } else if (const std::optional<double> number = ParseFinite(text, -FLT_MAX, FLT_MAX)) {
    read.value = *number;
  } else {
    read.problem = text + " is not a finite number";
  }
  return read;
}

std::string ShownLine(std::string_view line) {
  // Counted in characters, not bytes. The cut is made where character 201 begins, so no UTF-8
  // sequence is split.
  constexpr size_t kMostCharacters = 200;
  size_t characters = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    // A character starts at every byte that does not continue a UTF-8 sequence.
    if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80 && ++characters > kMostCharacters)
      return Printable(line.substr(0, i)) + "\u2026";
  }
  return Printable(line);
}

std::string ScreenshotNameProblem(const std::string& name) {
  // The name may come from a quoted text and so hold almost anything. ".." is refused anywhere in
  // it, also in "a..b", and so is a zero byte, which would end the name early for functions that
  // take C strings.
  const bool plain = !name.empty() && name[0] != '.' && name.find('/') == std::string::npos &&
                     name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
  return plain ? "" : "NAME must be a plain file name: not empty, no '/', no \"..\", not starting with '.'";
}

// Splits a line into words, quoted texts and bracketed lists. On failure it sets `error` and
// returns no words; on success it leaves `error` as it was, so the caller must pass it in empty.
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
      // Blanks inside brackets do not end a word, so "[1, 0.5, 2]" stays one token for ListParts
      // to take apart.
      int depth = 0;
      while (i < line.size() && (depth > 0 || (line[i] != ' ' && line[i] != '\t' && line[i] != '\r'))) {
        if (line[i] == '[') ++depth;
        if (line[i] == ']') --depth;
        token.text += line[i++];
      }
      // Also reached with a depth below zero, when a word has more ] than [.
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
  // Tested before the text is copied into the stream below.
  if (text.size() > kMostBytes) throw BadInput(file + ": a script is at most " + std::to_string(kMostBytes >> 20) + " MiB");
  // A byte-order mark before the first line is no part of it, as in JSON files.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::istringstream lines(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Blank lines and comments count as well, because `number` is the line's place in the file and
    // is shown in messages.
    if (++number > static_cast<int>(kMostLines))
      throw BadInput(file + ":" + std::to_string(number) + ": a script is at most " + std::to_string(kMostLines) + " lines");
    // The comment goes first, so that the blanks in front of it are trimmed too. What is left has
    // at least one visible character, so Tokenize returns a word or sets `error`.
    std::string source = Trim(StripComment(line));
    if (source.empty()) continue;
    // Always throws. The code below relies on it: after a failed test the next lines would
    // otherwise use words or a table entry that are not there.
    auto fail = [&](const std::string& problem) {
      throw BadInput(file + ":" + std::to_string(number) + ": " + ShownLine(source) + ": " + problem);
    };
    std::string error;
    std::vector<Token> tokens = Tokenize(source, error);
    if (!error.empty()) fail(error);
    Step step;
    step.line = number;
    step.source = source;
    // The number of words the verb takes up; the arguments start right after them.
    size_t used = 1;
    step.verb = tokens[0].text;
    if (kTwoWordVerbs.count(step.verb)) {
      if (tokens.size() < 2) fail("incomplete step");
      step.verb += " " + tokens[1].text;
      used = 2;
    } else if (kVerbsWithAt.count(step.verb) && tokens.size() > 1 && IsWord(tokens[1], "at")) {
      // "move at 640 360" becomes the verb "move at" with two arguments, while "move /A 1 2 3"
      // keeps the verb "move" with four. The second word decides which check applies.
      step.verb += " at";
      used = 2;
    }
    auto it = Steps().find(step.verb);
    // A quoted first word is refused even if it spells a verb.
    if (it == Steps().end() || tokens[0].quoted) fail("unknown step");
    step.args.assign(tokens.begin() + static_cast<long>(used), tokens.end());
    if (std::string problem = it->second(step.args); !problem.empty()) fail(problem);
    script.steps.push_back(std::move(step));
  }
  return script;
}

Script Script::Load(const std::filesystem::path& file) {
  try {
    return Parse(platform::ReadBoundedFile(file, platform::kScriptLimit, file.string()), file.string());
  } catch (const platform::FileRefused& refused) {
    // Rethrown as BadInput, so a caller handles an unreadable file and a faulty script in the same
    // way.
    throw BadInput(refused.what());
  }
}

// Gives scene names in the order they first appear, without repeats. `args[0]` is there for steps
// made by Parse, as the table asks "scene" for one argument; "expect scene" is another verb and is
// not counted.
std::vector<std::string> Script::ScenesUsed() const {
  std::vector<std::string> scenes;
  for (const Step& step : steps)
    if (step.verb == "scene" && std::find(scenes.begin(), scenes.end(), step.args[0].text) == scenes.end())
      scenes.push_back(step.args[0].text);
  return scenes;
}

// Compares the full verb as Parse stores it: "down" does not find "down at", and a two-word verb
// is asked for as "key down".
bool Script::Uses(const std::string& verb) const {
  return std::any_of(steps.begin(), steps.end(), [&](const Step& step) { return step.verb == verb; });
}

}  // namespace runner
