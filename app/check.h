#pragma once
// `kerbside check [--content DIR]`: the content folder checked without
// playing it.
// - Every scene game.json lists is loaded and checked as the runner loads a
//   scene; a mistake gives the runner's message.
// - Every scene name those scenes use must be listed in game.json: the
//   settings declared as scene names (defaults included, so a setting left
//   out still counts) and the arguments of listeners wired to an operation
//   that takes one. An empty name names no scene.
// - Every picture those scenes name must have a good file in the content
//   folder (sprites/NAME.png, textures/NAME.png): the settings whose type is
//   a picture (defaults included), the textures of the materials and the
//   names listed under assets.sprites and assets.textures. A missing file is
//   reported at every place that names it (file, object path, setting,
//   name); a file that is not a PNG, is larger than 4096x4096 or cannot be
//   read is reported once, by its name (picture_file.h).
// - Every problem is reported, one line each on the error stream, and the
//   exit code is 2; with none it is 0 and a summary goes to the output
//   stream: "checked 6 scenes, 23 scene names, 140 pictures" (every use
//   counts).

#include <filesystem>
#include <iosfwd>

namespace runner {

int CheckContent(const std::filesystem::path& content, std::ostream& out, std::ostream& err);

}  // namespace runner
