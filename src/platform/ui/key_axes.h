#pragma once
// Axes read from held keys, the way a desktop keyboard stands in for a stick:
// each axis has keys that push it towards -1 and keys that push it towards +1.
// - An axis reads -1, 0 or 1 at once, with no ramp; keys held on both sides
//   cancel out.
// - The standard axes, key names as SDL spells them:
//     "Horizontal": Left or A -1, Right or D +1;
//     "Vertical":   Down or S -1, Up or W +1.
// - An axis nobody declared reads 0.

#include <string_view>

namespace platform {

class Input;

float ReadKeyAxis(const Input& input, std::string_view axis);

}  // namespace platform
