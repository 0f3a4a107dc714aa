#pragma once
#include <filesystem>

namespace platform {
class Engine;
}

namespace runner {
// Saves a PNG picture of the current frame: the interface as it is laid out.
void SaveScreenshot(platform::Engine& engine, const std::filesystem::path& file);
}  // namespace runner
