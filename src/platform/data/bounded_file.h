#pragma once
// Files the program is given (a script, game.json, a scene, a picture, a
// sound, the store) are read only when they are regular files of a size the
// program expects:
// - a folder, a named pipe, a device or a socket is refused without being
//   opened, so a pipe cannot keep the program waiting and a device cannot
//   feed it for ever; a link counts as what it leads to;
// - a file larger than its limit is refused before it is read, and reading
//   stops at the limit, so a file that grows while it is read is refused too.
// Each refusal is one FileRefused whose what() names the file as the caller
// shows it and the reason: "scenes/city.json: is a named pipe, not a file".

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/core/printable.h"

namespace platform {

class FileRefused : public ShownError {
 public:
  using ShownError::ShownError;
};

// What kind of file it is, with the most it may hold: {"a scene file", 64 MiB}.
struct FileLimit {
  const char* kind;
  uint64_t mostBytes;
};

inline constexpr uint64_t kMiB = uint64_t{1} << 20;
inline constexpr FileLimit kScriptLimit{"a script", 64 * kMiB};
inline constexpr FileLimit kSceneLimit{"a scene file", 64 * kMiB};
inline constexpr FileLimit kGameFileLimit{"game.json", 1 * kMiB};
inline constexpr FileLimit kPictureLimit{"a picture", 64 * kMiB};
inline constexpr FileLimit kSoundLimit{"a sound", 64 * kMiB};
inline constexpr FileLimit kStoreLimit{"a preference store", 64 * kMiB};

// "64 MiB", "1 MiB", "512 bytes".
std::string SizeText(uint64_t bytes);

// The whole file. Throws FileRefused; `shown` is the file's name in messages.
std::string ReadBoundedFile(const std::filesystem::path& file, const FileLimit& limit, const std::string& shown);

// The same checks, for a file that another library reads: throws FileRefused
// unless the file is missing (`mayBeMissing`) or a regular file within the limit.
void CheckBoundedFile(const std::filesystem::path& file, const FileLimit& limit, const std::string& shown,
                      bool mayBeMissing = false);

}  // namespace platform
