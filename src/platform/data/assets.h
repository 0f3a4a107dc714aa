#pragma once
// Assets: materials, audio clips, and pictures, textures and meshes known by
// name. Nothing is drawn or heard here; an asset is what the game logic reads
// and changes (a material's colour, a clip's length).
//
// - The Assets object owns every asset; an asset's address stays valid for
//   the engine's whole life, also when it is declared again.
// - Materials and clips exist only once declared (the scene loader declares
//   them before it loads the objects that name them); looking up an unknown
//   one gives nullptr, and a setting naming one fails the load.
// - Pictures (Sprite), textures and meshes are plain names: the first use of
//   a name makes its asset.
// - Settings of type `const Sprite*`, `const Texture*`, `const Mesh*` and
//   `const AudioClip*` are written as the asset's name in scene files
//   (null or "" for none) and read back as that name.
// - Sprites and textures are pictures: a setting of their type gives its
//   name, with the folder its file lives in, to the content check
//   (ComponentType::ForEachPictureName). A kind becomes a picture by naming
//   its folder (kFolder) in its AssetKind.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/fields.h"
#include "platform/core/math.h"

namespace platform {

class World;

struct Sprite {
  std::string name;
};

struct Texture {
  std::string name;
};

struct Mesh {
  std::string name;
};

struct AudioClip {
  std::string name;
  float length = 0;  // seconds
};

// Named colours and textures, as a shader would read them.
// - A colour or texture offset never set reads as white or (0, 0); a texture
//   never set reads as "".
// - Copies are independent: a renderer's private material is a copy.
class Material {
 public:
  static constexpr std::string_view kColor = "_Color";
  static constexpr std::string_view kMainTexture = "_MainTex";

  Material() = default;
  explicit Material(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  Color color() const { return GetColor(kColor); }
  void SetColor(Color color) { SetColor(kColor, color); }
  Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, Color color);
  bool HasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }

  const std::string& mainTexture() const { return GetTexture(kMainTexture); }
  void SetMainTexture(std::string texture) { SetTexture(kMainTexture, std::move(texture)); }
  const std::string& GetTexture(std::string_view property) const;
  void SetTexture(std::string_view property, std::string texture);

  Vec2 mainTextureOffset() const { return GetTextureOffset(kMainTexture); }
  void SetMainTextureOffset(Vec2 offset) { SetTextureOffset(kMainTexture, offset); }
  Vec2 GetTextureOffset(std::string_view property) const;
  void SetTextureOffset(std::string_view property, Vec2 offset);

  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
  const std::map<std::string, std::string, std::less<>>& textures() const { return textures_; }

 private:
  std::string name_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, std::string, std::less<>> textures_;
  std::map<std::string, Vec2, std::less<>> textureOffsets_;
};

class Assets {
 public:
  explicit Assets(World& world) : world_(world) {}
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;

  // ---- declarations (the scene loader) --------------------------------------
  // Declaring a name again gives back the same asset, emptied, to be filled anew.
  platform::Material& DeclareMaterial(const std::string& name);
  platform::Material& DeclareMaterial(const std::string& name, Color color, std::string mainTexture = {});
  // Declaring a clip again changes its length.
  const AudioClip& DeclareClip(const std::string& name, float lengthSeconds);

  // ---- look-ups -------------------------------------------------------------
  platform::Material* Material(std::string_view name);
  const AudioClip* Clip(std::string_view name) const;
  // Made on first use; nullptr only for the empty name.
  const platform::Sprite* Sprite(std::string_view name);
  const platform::Texture* Texture(std::string_view name);
  const platform::Mesh* Mesh(std::string_view name);

  World& world() const { return world_; }

 private:
  template <class A> static const A* Named(std::map<std::string, std::unique_ptr<A>, std::less<>>& table,
                                           std::string_view name);

  World& world_;
  std::map<std::string, std::unique_ptr<platform::Material>, std::less<>> materials_;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
  std::map<std::string, std::unique_ptr<platform::Sprite>, std::less<>> sprites_;
  std::map<std::string, std::unique_ptr<platform::Texture>, std::less<>> textures_;
  std::map<std::string, std::unique_ptr<platform::Mesh>, std::less<>> meshes_;
};

// ---- asset settings ---------------------------------------------------------

Assets& AssetsOf(World& world);
// The assets of World::Current(); throws std::logic_error when there is none.
Assets& CurrentAssets();

template <class A> struct AssetKind;
template <> struct AssetKind<Sprite> {
  static constexpr const char* kWhat = "picture";
  static constexpr const char* kFolder = "sprites";
  static const Sprite* Find(Assets& assets, std::string_view name) { return assets.Sprite(name); }
};
template <> struct AssetKind<Texture> {
  static constexpr const char* kWhat = "texture";
  static constexpr const char* kFolder = "textures";
  static const Texture* Find(Assets& assets, std::string_view name) { return assets.Texture(name); }
};
template <> struct AssetKind<Mesh> {
  static constexpr const char* kWhat = "mesh";
  static const Mesh* Find(Assets& assets, std::string_view name) { return assets.Mesh(name); }
};
template <> struct AssetKind<AudioClip> {
  static constexpr const char* kWhat = "audio clip";
  static const AudioClip* Find(Assets& assets, std::string_view name) { return assets.Clip(name); }
};

template <class A> struct FieldCodec<const A*, std::void_t<decltype(AssetKind<A>::kWhat)>> {
  static std::string TypeName() { return std::string("a ") + AssetKind<A>::kWhat + " name"; }
  static Value Read(const A* asset) { return Value(asset ? asset->name : std::string()); }
  static void Write(const A*& m, const Value& v) { m = Resolve(CurrentAssets(), v.IsString() ? v.AsString() : v.ToString()); }
  static void Load(const A*& m, const Json& j, SceneLoadContext& ctx) {
    if (json_access::IsNull(j)) {
      m = nullptr;
      return;
    }
    if (!json_access::IsString(j)) ctx.Fail(TypeName() + " expected, got " + json_access::Dump(j));
    try {
      m = Resolve(AssetsOf(ctx.world()), json_access::GetString(j));
    } catch (const std::invalid_argument& e) {
      ctx.Fail(e.what());
    }
  }
  static void Copy(const A*& to, const A* from, const CloneMap&) { to = from; }
  static void ForEachPictureName(const A* asset, const PictureVisitor& visit)
    requires requires { AssetKind<A>::kFolder; }
  {
    if (asset) visit("", AssetKind<A>::kFolder, asset->name);
  }

 private:
  static const A* Resolve(Assets& assets, const std::string& name) {
    if (name.empty()) return nullptr;
    const A* found = AssetKind<A>::Find(assets, name);
    if (!found) throw std::invalid_argument(std::string("no ") + AssetKind<A>::kWhat + " named '" + name + "'");
    return found;
  }
};

}  // namespace platform
