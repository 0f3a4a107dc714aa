#include "window/desktop_keys.h"

#include <array>

namespace window {
namespace {

constexpr std::array<DesktopKey, 14> kKeys = {{
    {"Up/W", "gas"},
    {"Down/S", "brake"},
    {"Left/A, Right/D", "steer"},
    {"Space", "handbrake"},
    {"Left Shift", "boost"},
    {"L", "headlights"},
    {"Q, E", "left and right indicators"},
    {"X", "hazard lights"},
    {"H", "horn"},
    {"C", "camera view"},
    {"Escape", "the phone's back key"},
    {"M", "sound on or off"},
    {kScreenshotKey, "a screenshot into the screenshot folder", true},
    {"F11, Alt+Return", "full screen or a window", true},
}};

}  // namespace

std::span<const DesktopKey> DesktopKeys() { return kKeys; }

}  // namespace window
