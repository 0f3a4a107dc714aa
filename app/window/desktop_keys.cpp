/*
 * Holds two fixed tables, one for the keyboard and one for the gamepad, and hands them out as
 * read-only views that stay valid for the whole run. Nothing here binds a key: an edit changes
 * what is listed, not what a key does.
 */
#include "window/desktop_keys.h"

#include <array>

namespace window {
namespace {

// The count must match the rows: a row too many does not compile, and a row too few leaves an
// entry with empty texts.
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

constexpr std::array<DesktopKey, 12> kPad = {{
    {"right trigger", "gas"},
    {"left trigger", "brake and reverse"},
    {"left stick", "steer (menus: move the focus)"},
    {"A", "handbrake (menus: press the focused button)"},
    {"X", "boost"},
    {"Y", "camera view"},
    {"B", "horn (menus: the phone's back key)"},
    {"left shoulder", "left indicator"},
    {"right shoulder", "right indicator"},
    {"Back", "hazard lights"},
    {"Start", "pause"},
    {"D-pad", "menus: move the focus (a slider: left and right)"},
}};

}  // namespace

std::span<const DesktopKey> DesktopKeys() { return kKeys; }

std::span<const DesktopKey> PadControls() { return kPad; }

}  // namespace window
