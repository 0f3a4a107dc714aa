/*
 * Reads a scene's block of assets from JSON and declares in Assets what it names. LoadSceneAssets
 * picks a reader by key: materials and clips are objects keyed by name, while sprites, textures
 * and meshes are plain lists of names. The readers push keys onto the shared SceneLoadContext as
 * they descend and pop them on the way back, so Fail is called with the path to the bad value in
 * place. An optional visitor hears of the non-empty names of sprites and textures, those inside
 * materials included.
 */
#include "platform/data/scene_assets.h"

#include <nlohmann/json.hpp>

#include "platform/data/assets.h"

namespace platform {
namespace {

// Calls f with both the block's key and the entry's name pushed, so f can call Fail without
// pushing either itself.
void ForEachEntry(const Json& j, SceneLoadContext& ctx, const std::string& key,
                  const std::function<void(const std::string&, const Json&)>& f) {
  ctx.PushKey(key);
  if (!j.is_object()) ctx.Fail("expected an object of named entries");
  for (auto it = j.begin(); it != j.end(); ++it) {
    ctx.PushKey(it.key());
    f(it.key(), *it);
    ctx.PopKey();
  }
  ctx.PopKey();
}

void LoadMaterial(Assets& assets, const std::string& name, const Json& j, SceneLoadContext& ctx,
                  const PictureVisitor& named) {
  if (!j.is_object()) ctx.Fail("expected a material {\"color\": ..., \"textures\": ...}");
  // Declared before its keys are read, so an empty object still yields a material.
  Material& material = assets.DeclareMaterial(name);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key == "color") {
      ctx.PushKey(key);
      Color c;
      FieldCodec<Color>::Load(c, *it, ctx);
      material.SetColor(c);
      ctx.PopKey();
    } else if (key == "colors") {
      ForEachEntry(*it, ctx, key, [&](const std::string& property, const Json& value) {
        Color c;
        FieldCodec<Color>::Load(c, value, ctx);
        material.SetColor(property, c);
      });
    } else if (key == "textures") {
      ForEachEntry(*it, ctx, key, [&](const std::string& property, const Json& value) {
        if (!value.is_string()) ctx.Fail("expected a texture name");
        material.SetTexture(property, value.get<std::string>());
        // An empty name is set on the material but not passed to the visitor. Property "main" of
        // material "wood" is reported as "materials.wood.textures.main".
        if (named && !value.get<std::string>().empty())
          named("materials." + name + ".textures." + property, "textures", value.get<std::string>());
      });
    } else {
      ctx.PushKey(key);
      ctx.Fail("unknown key of a material");
    }
  }
}

void LoadNames(const Json& j, SceneLoadContext& ctx, const std::string& key,
               const std::function<void(const std::string&)>& declare, const PictureVisitor& named = {}) {
  ctx.PushKey(key);
  if (!j.is_array()) ctx.Fail("expected a list of names");
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& name = j[i];
    // The index is not pushed onto the context, so the message quotes the offending value instead.
    if (!name.is_string()) ctx.Fail("expected a name, got " + json_access::Dump(name));
    declare(name.get<std::string>());
    // Positions count from zero: the third sprite is reported as "sprites[2]", with "sprites" as
    // its kind.
    if (named && !name.get<std::string>().empty()) named(key + "[" + std::to_string(i) + "]", key, name.get<std::string>());
  }
  ctx.PopKey();
}

}  // namespace

void LoadSceneAssets(Assets& assets, const Json& block, SceneLoadContext& ctx, const PictureVisitor& named) {
  if (!block.is_object()) ctx.Fail("expected an object");
  for (auto it = block.begin(); it != block.end(); ++it) {
    const std::string& key = it.key();
    if (key == "materials") {
      ForEachEntry(*it, ctx, key, [&](const std::string& name, const Json& j) { LoadMaterial(assets, name, j, ctx, named); });
    } else if (key == "clips") {
      ForEachEntry(*it, ctx, key, [&](const std::string& name, const Json& j) {
        // A length of zero is accepted.
        if (!j.is_number() || j.get<double>() < 0) ctx.Fail("expected the clip's length in seconds");
        // The bound is the largest float because the result is narrowed to one.
        assets.DeclareClip(name, static_cast<float>(LoadRealNumber(j, ctx, std::numeric_limits<float>::max())));
      });
    } else if (key == "sprites") {
      LoadNames(*it, ctx, key, [&](const std::string& name) { assets.Sprite(name); }, named);
    } else if (key == "textures") {
      LoadNames(*it, ctx, key, [&](const std::string& name) { assets.Texture(name); }, named);
    } else if (key == "meshes") {
      // No visitor is passed, so mesh names are declared without being reported.
      LoadNames(*it, ctx, key, [&](const std::string& name) { assets.Mesh(name); });
    } else {
      ctx.PushKey(key);
      ctx.Fail("unknown kind of asset");
    }
  }
}

}  // namespace platform
