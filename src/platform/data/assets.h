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
// - Sprites, textures and meshes are files the content check looks at: a
//   setting of their type gives its name, with the folder its file lives in,
//   to the check (ComponentType::ForEachPictureName; a built-in mesh names
//   no file). A kind joins them by naming its folder (kFolder) in its
//   AssetKind.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/core/type.h"

namespace platform {

class World;

struct Sprite {
  std::string name;
};

struct Texture {
  std::string name;
};

// A shape to draw: one of the built-in ones by its name, or the model
// content/models/NAME.glb (glTF 2.0, binary).
struct Mesh {
  static constexpr const char* kBuiltIn[] = {"box", "cylinder", "sphere", "plane", "wedge", "roundedBox"};
  std::string name;
  static bool IsBuiltIn(std::string_view name) {
    for (const char* shape : kBuiltIn)
      if (name == shape) return true;
    return false;
  }
  bool builtIn() const { return IsBuiltIn(name); }
};

struct AudioClip {
  std::string name;
  float length = 0;  // seconds
};

// How a texture's coordinates are found on a drawn shape: the mesh's own,
// or metres of the drawn shape's box (each face shows its two axes, measured
// from the box's centre, so one texture tiles walls of any length).
enum class UvSpace { Mesh, Metres };
KB_ENUM(UvSpace, {"mesh", 0}, {"metres", 1})

// Named colours and textures, as a shader would read them.
// - A colour or texture offset never set reads as white or (0, 0); a texture
//   never set reads as "", a texture scale as (1, 1).
// - The emission colour ("_EmissionColor") is light the surface gives off
//   itself (a lit lamp glows at night as by day); never set, it is black.
// - Copies are independent: a renderer's private material is a copy.
class Material {
 public:
  static constexpr std::string_view kColor = "_Color";
  static constexpr std::string_view kEmission = "_EmissionColor";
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

  // How often the main texture repeats: per mesh coordinate unit, or per metre.
  Vec2 mainTextureScale() const { return textureScale_; }
  void SetMainTextureScale(Vec2 scale) { textureScale_ = scale; }
  UvSpace uvSpace() const { return uvSpace_; }
  void SetUvSpace(UvSpace space) { uvSpace_ = space; }

  Color emission() const { return HasColor(kEmission) ? GetColor(kEmission) : Color{0, 0, 0, 1}; }
  void SetEmission(Color color) { SetColor(kEmission, color); }

  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
  const std::map<std::string, std::string, std::less<>>& textures() const { return textures_; }

 private:
  std::string name_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, std::string, std::less<>> textures_;
  std::map<std::string, Vec2, std::less<>> textureOffsets_;
  Vec2 textureScale_{1, 1};
  UvSpace uvSpace_ = UvSpace::Mesh;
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
  static constexpr const char* kFolder = "models";
  static const Mesh* Find(Assets& assets, std::string_view name) { return assets.Mesh(name); }
  static bool NeedsFile(const Mesh& mesh) { return !mesh.builtIn(); }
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
    if (!asset) return;
    if constexpr (requires { AssetKind<A>::NeedsFile(*asset); })
      if (!AssetKind<A>::NeedsFile(*asset)) return;
    visit("", AssetKind<A>::kFolder, asset->name);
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
