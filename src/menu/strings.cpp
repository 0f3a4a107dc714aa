/*
 * Looks a shared text up by its field name, giving back a copy as an engine value.
 */
#include "menu/strings.h"

#include <string>
#include <utility>

namespace game {

std::optional<platform::Value> Strings::ReadableValue(std::string_view name) {
  // The pairs are written by hand, so a text added to the class is readable by name only once it
  // is listed here too.
  for (auto [field, text] : {std::pair{"playerWin", playerWin}, std::pair{"playerLose", playerLose},
                             std::pair{"go", go}, std::pair{"timeIsOut", timeIsOut}})
    if (name == field) return platform::Value(std::string(text));
  return std::nullopt;
}

}  // namespace game
