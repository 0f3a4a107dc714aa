#pragma once
// Rendering state as game logic sees it: what is drawn with which material,
// which camera looks, and which renderers are in its view. Nothing is drawn.
//
// Renderers:
// - sharedMaterial() is the asset itself: changing it changes every renderer
//   that uses it. material() gives the renderer's private copy, made from the
//   shared one on first use; the shared asset is untouched from then on.
//   The copy keeps the asset's name. SetSharedMaterial drops the copy.
// - The `material` setting reads as the name of the asset last given.
// - A renderer is visible when it is enabled, its object active, and its
//   visibility mode says so: "always", "never", or "camera": its box (`size`,
//   centred on `center` in the object's own space, scaled and turned with
//   it) lies at least partly inside the main camera's view. A front end
//   draws the renderer's mesh (MeshFilter) fitted to that box. With no main camera, "camera" means not
//   visible.
// - Visibility is worked out once a frame, before the interface pass. When it
//   changes, every created component of the object gets OnBecameVisible or
//   OnBecameInvisible, once per change (an object switched off gets nothing,
//   like any message).
// Cameras:
// - The main camera is the first enabled Camera on an active object tagged
//   "MainCamera". A camera looks along its object's forward (+Z), with a
//   vertical field of view in degrees, the screen's 16:9 aspect, and near and
//   far clip distances.

#include <memory>
#include <optional>
#include <vector>

#include "platform/data/assets.h"
#include "platform/core/component.h"
#include "platform/core/type.h"

namespace platform {

class World;
class Camera;
class Rendering;

// The six planes of a camera's view in world space, worked out once for a
// visibility pass.
struct ViewVolume {
  struct Plane {
    Vec3 normal;  // not unit; points inside
    float offset;
  };
  Plane planes[6];

  explicit ViewVolume(const Camera& camera);
  // A box is out of view when all its corners lie outside one of the planes;
  // otherwise it counts as seen (a conservative test).
  bool SeesBox(Vec3 centre, Vec3 extents) const;
  bool operator==(const ViewVolume& other) const;
};

enum class VisibilityMode { Camera, Always, Never };
KB_ENUM(VisibilityMode, {"camera", 0}, {"always", 1}, {"never", 2})

// The renderer's material: the asset it was given, and its private copy once made.
struct MaterialSlot {
  Material* shared = nullptr;
  std::unique_ptr<Material> instance;
};

class Renderer : public Component {
  KB_COMPONENT(Renderer)
 public:
  Vec3 size = Vec3::One();
  Vec3 center;  // of the box, in the object's own space
  VisibilityMode visibility = VisibilityMode::Camera;

  Material* sharedMaterial() const { return material_.shared; }
  void SetSharedMaterial(Material* material);
  // The private copy, made on first use.
  Material& material();
  // What is drawn: the private copy if there is one, otherwise the asset.
  const Material* drawnMaterial() const;
  bool hasPrivateMaterial() const { return material_.instance != nullptr; }

  bool visible() const { return visible_; }
  // Test hook: true or false force the mode to "always" or "never"; no value
  // returns it to "camera".
  void ForceVisibility(std::optional<bool> forced);

  // World-space box: centre and half extents along the world axes, as the
  // object stands now. The visibility pass keeps its own copy until the
  // object's world placement or `size` changes.
  Vec3 boundsCentre() const { return Bounds().centre; }
  Vec3 boundsExtents() const { return Bounds().extents; }

  ~Renderer() override;
  void OnCreated() override;

 private:
  friend class Rendering;
  struct WorldBox {
    Vec3 centre;
    Vec3 extents;
  };
  WorldBox Bounds() const;

  MaterialSlot material_;
  bool visible_ = false;
  Rendering* rendering_ = nullptr;  // set while listed
  uint32_t listIndex_ = 0;
};

class SpriteRenderer : public Renderer {
  KB_COMPONENT(SpriteRenderer)
 public:
  const Sprite* sprite = nullptr;
  Color color = Color::White();
};

// The shape a renderer on the same object is drawn with (assets.h: a
// built-in shape or a model); none draws a box.
class MeshFilter : public Component {
  KB_COMPONENT(MeshFilter)
 public:
  const Mesh* mesh = nullptr;
};

// A light that a front end adds to the sun. Its `shape` "spot" (a
// headlight's beam) shines along the object's forward within `spotAngle`
// degrees, "point" all round; both fade out by `range` metres. It shines while it is
// enabled and its object active (a headlight switched off is its object
// switched off).
enum class LightKind { Spot, Point };
KB_ENUM(LightKind, {"spot", 0}, {"point", 1})

class Light : public Component {
  KB_COMPONENT(Light)
 public:
  LightKind kind = LightKind::Spot;
  Color color = Color::White();
  float intensity = 1;
  float range = 20;      // metres
  float spotAngle = 40;  // degrees, the whole cone

  void OnEnabled() override;
  void OnDisabled() override;
};

class Camera : public Component {
  KB_COMPONENT(Camera)
 public:
  static constexpr float kAspect = 16.0f / 9.0f;

  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 500;

  float aspect() const { return kAspect; }
  // x and y in [0, 1] across the view (0, 0 bottom-left), z the distance
  // along the view direction.
  Vec3 WorldToViewportPoint(Vec3 world) const;
  // True when a world box (centre, half extents along world axes) is at least
  // partly inside the view.
  bool SeesBox(Vec3 centre, Vec3 extents) const;

  void OnEnabled() override;
  void OnDisabled() override;
};

class Rendering {
 public:
  explicit Rendering(World& world) : world_(world) {}
  ~Rendering();
  Rendering(const Rendering&) = delete;
  Rendering& operator=(const Rendering&) = delete;

  // Called by the engine once a frame.
  void UpdateVisibility();

  // The first enabled camera on an active object tagged "MainCamera".
  Camera* mainCamera() const;

  // What the last visibility pass found visible, in the order the renderers
  // were made: the draw list of a front end.
  std::vector<const Renderer*> VisibleRenderers() const;
  // The lights that shine now, in the order they were switched on.
  const std::vector<Light*>& lights() const { return lights_; }

  World& world() const { return world_; }

 private:
  friend class Renderer;
  friend class Camera;
  friend class Light;
  // A renderer as the pass sees it, with its world box for the placement
  // version and size it was worked out for, and whether that box was in the
  // view of the pass numbered viewStamp.
  struct Entry {
    Renderer* renderer = nullptr;  // nullptr once destroyed, until the next pass sweeps it
    const Transform* transform = nullptr;
    uint32_t version = 0;
    uint32_t viewStamp = 0;  // 0: not tested against any view
    bool known = false;
    bool seen = false;
    Vec3 size;
    Vec3 center;
    Renderer::WorldBox box;
  };
  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);
  void Sweep();
  bool WantsVisible(Entry& entry, const ViewVolume* view) const;
  // Numbers the pass's view: the same number as the last pass while the view
  // stays the same, so that a box that did not move keeps its answer.
  void StampView(const ViewVolume& view);

  World& world_;
  std::vector<Entry> entries_;  // in the order the renderers were made
  bool holes_ = false;           // some entries are empty
  std::optional<ViewVolume> lastView_;
  uint32_t viewStamp_ = 0;
  // Cameras register while enabled, so finding the main one walks only them.
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
};

// ---- the material setting ---------------------------------------------------

template <> struct FieldCodec<MaterialSlot> {
  static std::string TypeName() { return "a material name"; }
  static Value Read(const MaterialSlot& slot) { return Value(slot.shared ? slot.shared->name() : std::string()); }
  static void Write(MaterialSlot& m, const Value& v);
  static void Load(MaterialSlot& m, const Json& j, SceneLoadContext& ctx);
  static void Copy(MaterialSlot& to, const MaterialSlot& from, const CloneMap&);
};

}  // namespace platform
