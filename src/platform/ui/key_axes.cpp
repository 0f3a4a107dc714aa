/*
 * Computes an axis value from the keys held in Input at the moment of the call, keeping no state
 * of its own. The axis name is looked up in a fixed table that pairs two groups of keys.
 */
#include "platform/ui/key_axes.h"

#include <algorithm>
#include <array>
#include <span>

#include "platform/ui/input.h"

namespace platform {
namespace {

struct KeyAxis {
  std::string_view name;
  std::span<const std::string_view> negative;
  std::span<const std::string_view> positive;
};

constexpr std::array<std::string_view, 2> kLeft = {"Left", "A"};
constexpr std::array<std::string_view, 2> kRight = {"Right", "D"};
constexpr std::array<std::string_view, 2> kDown = {"Down", "S"};
constexpr std::array<std::string_view, 2> kUp = {"Up", "W"};

constexpr std::array<KeyAxis, 2> kStandardAxes = {{
    {"Horizontal", kLeft, kRight},
    {"Vertical", kDown, kUp},
}};

bool AnyHeld(const Input& input, std::span<const std::string_view> keys) {
  return std::any_of(keys.begin(), keys.end(), [&](std::string_view key) { return input.GetKey(key); });
}

}  // namespace

float ReadKeyAxis(const Input& input, std::string_view axis) {
  // Either key of a group is enough and both count once: Left with A gives 0 - 1 = -1, Left with D
  // gives 1 - 1 = 0.
  for (const KeyAxis& known : kStandardAxes)
    if (known.name == axis)
      return (AnyHeld(input, known.positive) ? 1.0f : 0.0f) - (AnyHeld(input, known.negative) ? 1.0f : 0.0f);
  return 0;
}

}  // namespace platform
