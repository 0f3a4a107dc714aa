#pragma once
// The "assets" block of a scene file:
//   "materials": { "lampOn": { "color": [r, g, b, a], "colors": { "_EmissionColor": [...] },
//                              "textures": { "_MainTex": "lamp" } } },
//   "clips": { "horn": 1.2 },                 (length in seconds)
//   "sprites": [...], "textures": [...], "meshes": [...]   (names, checked when listed)

#include "platform/core/fields.h"

namespace platform {

class Assets;

// `named` (when given) hears of every picture the block names: a material's
// texture ("materials.lamp.textures._MainTex") and the listed sprites and
// textures ("sprites[0]"), with the folder of its file.
void LoadSceneAssets(Assets& assets, const Json& block, SceneLoadContext& ctx, const PictureVisitor& named = {});

}  // namespace platform
