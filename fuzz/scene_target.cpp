// Fuzz target: the scene loader, from a scene file's text. Every input must
// either load or fail with a ContentError; anything else (a crash, another
// exception, a hang) is a fault.

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/game_types.h"
#include "platform/core/log.h"
#include "platform/engine/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    platform::Log::SetEcho(false);
    game::RegisterAllTypes();
    return true;
  }();
  (void)ready;
  try {
    platform::CheckSceneText(std::string(reinterpret_cast<const char*>(data), size), "scenes/fuzz.json");
  } catch (const platform::ContentError&) {
  }
  return 0;
}
