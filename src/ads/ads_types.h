#pragma once
// The advert components: their types known by name, and what game start
// needs of them.

namespace platform {
class Engine;
}

namespace game {

// Registers every advert component type by name (and the ads manager's
// readable values as "@AdsManager.NAME").
void RegisterAdsTypes();

// Before the first scene: the deferred-call host on its own surviving object.
void BootAds(platform::Engine& engine);

}  // namespace game
