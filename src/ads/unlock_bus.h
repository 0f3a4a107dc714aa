#pragma once
// Announces every unlocked id to whoever listens. Subscribing and
// unsubscribing are atomic and may happen on any thread; raising happens on
// the main thread.

#include <string>

#include "platform/core/event.h"

namespace game {

class UnlockBus {
 public:
  static platform::Event<std::string> Unlocked;

  static void RaiseUnlocked(const std::string& id);
};

}  // namespace game
