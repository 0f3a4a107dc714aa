#pragma once
// Reading content files' JSON text, with limits that keep a hostile or
// mistaken file from taking the process down.
//
// - Values nest at most kMaxJsonDepth levels (the outermost object or list is
//   level 1). That is far more than any scene needs (64 levels of objects take
//   about 130), and shallow enough that everything walking a value
//   recursively (copies, dumps in error messages) has stack to spare.
// - Every number must fit a double: 1e400 is a problem, not infinity.
// - A problem stops the reading and says where it is, as the path of keys
//   from the top ("objects", [0], "position", [0]); the value read so far is
//   kept, so that the caller can name the place in its own terms.
// - The text is exactly one value, then only white space: anything after the
//   value (a second value, a NUL byte and what follows it) is a problem.
// - Text that is not JSON is "malformed JSON: " and the parser's account,
//   with its line and column, but no path.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"

namespace platform {

inline constexpr size_t kMaxJsonDepth = 256;

// One step of a path into a value: a member's name or a list's index.
struct JsonKey {
  std::string name;
  size_t index = 0;
  bool isIndex = false;
  // "position" or "[0]", as load errors write keys.
  std::string Text() const;
};

struct JsonProblem {
  std::vector<JsonKey> path;  // empty for malformed text
  std::string text;           // "number out of range: 1e400"
};

// Parses `text` into `out`. Gives the first problem, with `out` holding what
// was read before it, or nothing when the text is sound.
std::optional<JsonProblem> ReadJson(std::string_view text, Json& out);

}  // namespace platform
