#pragma once
// The desktop's keys in one table. Every key reaches the game's input under
// its SDL name, the name game code reads and scripts press ("Up", "W",
// "Space", "Left Shift"); the window's own keys are answered by the window
// and never reach the game.

#include <span>
#include <string_view>

namespace window {

struct DesktopKey {
  std::string_view names;  // as SDL spells them, "/" between keys of one use
  std::string_view use;
  bool windowsOwn = false;
};

std::span<const DesktopKey> DesktopKeys();
// A gamepad's buttons and sticks, in the same form.
std::span<const DesktopKey> PadControls();

// "F12": a screenshot into the screenshot folder.
constexpr std::string_view kScreenshotKey = "F12";
// "F11" (or Alt+Enter): full screen or a window.
constexpr std::string_view kFullscreenToggleKey = "F11";

}  // namespace window
