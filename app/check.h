#pragma once
// `kerbside check [--content DIR]`: the content folder checked without
// playing it.
// - Every scene game.json lists is loaded and checked as the runner loads a
//   scene; a mistake gives the runner's message.
// - Every scene name those scenes use must be listed in game.json: the
//   settings declared as scene names (defaults included, so a setting left
//   out still counts) and the arguments of listeners wired to an operation
//   that takes one. An empty name names no scene.
// - Every problem is reported, one line each on the error stream, and the
//   exit code is 2; with none it is 0 and a summary goes to the output
//   stream: "checked 6 scenes, 23 scene names" (every use counts).

#include <filesystem>
#include <iosfwd>

namespace runner {

int CheckContent(const std::filesystem::path& content, std::ostream& out, std::ostream& err);

}  // namespace runner
