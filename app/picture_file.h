#pragma once
// A picture file as the game reads it: content/sprites/NAME.png or
// content/textures/NAME.png, a PNG of at most kMaxPictureSide pixels a side.
// The whole file is read as a decoder would (signature, chunks and their
// checksums, the header's size and kind, the compressed rows and their
// filters), so a file the window could not draw is found without a window.

#include <filesystem>
#include <optional>
#include <string>

namespace runner {

inline constexpr int kMaxPictureSide = 4096;

// What is wrong with the file, worded to follow its name ("is not a PNG
// file", "is 5000x20 pixels, more than 4096 a side"), or none.
std::optional<std::string> PictureFileProblem(const std::filesystem::path& file);

}  // namespace runner
