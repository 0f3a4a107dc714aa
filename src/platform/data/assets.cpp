/*
 * Keeps a material's colours, textures and texture offsets by property name, and a registry of
 * named assets that hands out pointers to objects it owns. Materials and clips must be declared
 * before a lookup finds them, while sprites, textures and meshes come into being the first time
 * their name is asked for. Code without a registry at hand reaches it through a world, where it is
 * registered as a subsystem.
 */
#include "platform/data/assets.h"

#include <stdexcept>

#include "platform/core/world.h"

namespace platform {

// ---- Material ----------------------------------------------------------------

Color Material::GetColor(std::string_view property) const {
  auto it = colors_.find(property);
  // A property that was never set reads as white, and reading it adds no entry.
  return it == colors_.end() ? Color::White() : it->second;
}

void Material::SetColor(std::string_view property, Color color) {
  auto it = colors_.find(property);
  if (it == colors_.end()) colors_.emplace(std::string(property), color);
  else it->second = color;
}

const std::string& Material::GetTexture(std::string_view property) const {
  // Static, so the reference returned for an unset property outlives the call.
  static const std::string none;
  auto it = textures_.find(property);
  return it == textures_.end() ? none : it->second;
}

void Material::SetTexture(std::string_view property, std::string texture) {
  auto it = textures_.find(property);
  if (it == textures_.end()) textures_.emplace(std::string(property), std::move(texture));
  else it->second = std::move(texture);
}

Vec2 Material::GetTextureOffset(std::string_view property) const {
  auto it = textureOffsets_.find(property);
  return it == textureOffsets_.end() ? Vec2{} : it->second;
}

void Material::SetTextureOffset(std::string_view property, Vec2 offset) {
  auto it = textureOffsets_.find(property);
  if (it == textureOffsets_.end()) textureOffsets_.emplace(std::string(property), offset);
  else it->second = offset;
}

// ---- Assets ------------------------------------------------------------------

platform::Material& Assets::DeclareMaterial(const std::string& name) {
  auto& slot = materials_[name];
  // Declaring a name again assigns into the existing object: earlier settings are replaced, but
  // pointers already handed out stay valid.
  if (slot) *slot = platform::Material(name);
  else slot = std::make_unique<platform::Material>(name);
  return *slot;
}

platform::Material& Assets::DeclareMaterial(const std::string& name, Color color, std::string mainTexture) {
  platform::Material& material = DeclareMaterial(name);
  material.SetColor(color);
  if (!mainTexture.empty()) {
    // Registers the texture by name; this must come before the move below, which gives the string
    // away.
    Texture(mainTexture);
    material.SetMainTexture(std::move(mainTexture));
  }
  return material;
}

const AudioClip& Assets::DeclareClip(const std::string& name, float lengthSeconds) {
  auto& slot = clips_[name];
  if (!slot) slot = std::make_unique<AudioClip>(AudioClip{name, 0});
  // A negative length counts as 0, so -2 stores 0; a repeated declaration updates the same clip.
  slot->length = lengthSeconds < 0 ? 0 : lengthSeconds;
  return *slot;
}

platform::Material* Assets::Material(std::string_view name) {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second.get();
}

const AudioClip* Assets::Clip(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second.get();
}

template <class A>
const A* Assets::Named(std::map<std::string, std::unique_ptr<A>, std::less<>>& table, std::string_view name) {
  // An empty name means no asset and leaves the table untouched.
  if (name.empty()) return nullptr;
  auto it = table.find(name);
  if (it != table.end()) return it->second.get();
  auto made = std::make_unique<A>(A{std::string(name)});
  // Taken before the move empties `made`; the asset's address does not change when its ownership
  // passes to the table.
  const A* asset = made.get();
  table.emplace(std::string(name), std::move(made));
  return asset;
}

const platform::Sprite* Assets::Sprite(std::string_view name) { return Named(sprites_, name); }
const platform::Texture* Assets::Texture(std::string_view name) { return Named(textures_, name); }
const platform::Mesh* Assets::Mesh(std::string_view name) { return Named(meshes_, name); }

Assets& AssetsOf(World& world) { return world.subsystem<Assets>(); }

// Throws std::logic_error when there is no current world, or when that world has no asset
// registry.
Assets& CurrentAssets() {
  World* world = World::Current();
  if (!world) throw std::logic_error("no engine to look assets up in");
  return AssetsOf(*world);
}

}  // namespace platform
