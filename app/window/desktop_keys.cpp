/*
 * Holds the key table as a compile-time array and hands out a view of it, so the span allocates
 * nothing and stays valid for the whole run of the program.
 */
#include "window/desktop_keys.h"

#include <array>

namespace window {
namespace {

constexpr std::array<DesktopKey, 12> kKeys = {{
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
    {kScreenshotKey, "a screenshot into the screenshot folder", true},
}};

}  // namespace

std::span<const DesktopKey> DesktopKeys() { return kKeys; }

}  // namespace window
