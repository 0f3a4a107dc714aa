#pragma once
// Where the game finds its content when --content does not say:
// - an installed kerbside (PREFIX/bin/kerbside) reads PREFIX/share/kerbside,
//   beside its own binary, from whatever folder it was started in;
// - otherwise content/ in the working folder, as in a checkout;
// - otherwise the checkout's content/ two folders above the binary
//   (build/release/kerbside started from elsewhere).
// A folder counts when it holds game.json. When none does, the answer is
// content/, whose missing game.json the runner then names.

#include <filesystem>

namespace runner {

inline constexpr const char* kInstalledContent = "../share/kerbside";

// `binary` is the running program's own file (DefaultContent finds it through
// /proc/self/exe); `workingFolder` where it was started.
std::filesystem::path FindContent(const std::filesystem::path& binary, const std::filesystem::path& workingFolder);
std::filesystem::path DefaultContent();

}  // namespace runner
