#pragma once
// A gamepad as the engine's input holds it. Its buttons are keys of their
// own names (held, down and up as keys are); its sticks and triggers are
// graded axes that the front end sets as they move (Input::SetAxis).
// - Stick axes run from -1 to 1, x to the right, y up; triggers from 0
//   (released) to 1 (pulled fully).
// - ReadPadAxis applies a dead zone: a value within it reads 0, and the rest
//   of the travel is spread over 0..1 again, so a stick at rest that does
//   not quite centre moves nothing and a full push still reads 1.

#include <array>
#include <string_view>

namespace platform {

class Input;

namespace pad {

// Buttons, as keys.
inline constexpr std::string_view kA = "Pad A";
inline constexpr std::string_view kB = "Pad B";
inline constexpr std::string_view kX = "Pad X";
inline constexpr std::string_view kY = "Pad Y";
inline constexpr std::string_view kBack = "Pad Back";
inline constexpr std::string_view kStart = "Pad Start";
inline constexpr std::string_view kLeftShoulder = "Pad Left Shoulder";
inline constexpr std::string_view kRightShoulder = "Pad Right Shoulder";
inline constexpr std::string_view kUp = "Pad Up";  // the D-pad
inline constexpr std::string_view kDown = "Pad Down";
inline constexpr std::string_view kLeft = "Pad Left";
inline constexpr std::string_view kRight = "Pad Right";
inline constexpr std::array<std::string_view, 12> kButtons = {kA,    kB,           kX,            kY,  kBack,
                                                               kStart, kLeftShoulder, kRightShoulder, kUp, kDown,
                                                               kLeft, kRight};

// Axes.
inline constexpr std::string_view kLeftX = "Pad Left X";
inline constexpr std::string_view kLeftY = "Pad Left Y";
inline constexpr std::string_view kLeftTrigger = "Pad Left Trigger";
inline constexpr std::string_view kRightTrigger = "Pad Right Trigger";
inline constexpr std::array<std::string_view, 4> kAxes = {kLeftX, kLeftY, kLeftTrigger, kRightTrigger};

inline constexpr float kStickDeadZone = 0.15f;
inline constexpr float kTriggerDeadZone = 0.05f;

bool IsAxis(std::string_view name);
// The axis with its dead zone (the triggers' or the sticks').
float ReadPadAxis(const Input& input, std::string_view axis);
// Any pad button down in this frame.
bool AnyButtonDown(const Input& input);

}  // namespace pad
}  // namespace platform
