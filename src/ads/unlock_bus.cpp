/*
 * Holds the one static event through which RaiseUnlocked passes ids on.
 */
#include "ads/unlock_bus.h"

namespace game {

platform::Event<std::string> UnlockBus::Unlocked;

void UnlockBus::RaiseUnlocked(const std::string& id) { Unlocked.Raise(id); }

}  // namespace game
