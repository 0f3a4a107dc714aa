#pragma once
// Four display texts the game's screens share, held once for the process;
// readable as "@Strings.NAME".

#include <optional>
#include <string_view>

#include "platform/core/value.h"

namespace game {

class Strings {
 public:
  Strings() = delete;

  static constexpr std::string_view playerWin = "YOU WIN";
  static constexpr std::string_view playerLose = "YOU LOSE";
  static constexpr std::string_view go = "GO";
  static constexpr std::string_view timeIsOut = "Ended";

  // The texts by name, for `expect field @Strings.NAME`; none for a name
  // the holder does not declare.
  static std::optional<platform::Value> ReadableValue(std::string_view name);
};

}  // namespace game
