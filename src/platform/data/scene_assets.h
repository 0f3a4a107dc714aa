#pragma once
// The "assets" block of a scene file:
//   "materials": { "lampOn": { "color": [r, g, b, a], "colors": { "_EmissionColor": [...] },
//                              "textures": { "_MainTex": "lamp" } } },
//   "clips": { "horn": 1.2 },                 (length in seconds)
//   "sprites": [...], "textures": [...], "meshes": [...]   (names, checked when listed)

#include "platform/core/fields.h"

namespace platform {

class Assets;

void LoadSceneAssets(Assets& assets, const Json& block, SceneLoadContext& ctx);

}  // namespace platform
