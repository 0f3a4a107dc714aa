#pragma once
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace platform {
class Engine;
}

namespace runner {
// A picture that could not be saved; what() names the file and the reason.
class ScreenshotError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Saves a PNG picture of the current frame: the interface as it is laid out.
void SaveScreenshot(platform::Engine& engine, const std::filesystem::path& file);
// Writes an 8-bit RGB picture, top row first, as a zlib-compressed PNG file
// (its folder made if need be); the window's screenshots go through it too.
// Throws ScreenshotError, leaving no file behind.
void WritePng(int width, int height, const std::vector<uint8_t>& rgb, const std::filesystem::path& file);
}  // namespace runner
