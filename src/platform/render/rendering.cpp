/*
 * Works out which renderers the main camera sees, tells their objects when that changes, and
 * manages the materials they are drawn with. A renderer lists itself with its world's Rendering on
 * creation, a camera while it is enabled. Each pass, UpdateVisibility sweeps out empty entries,
 * numbers the main camera's view and compares every renderer's wanted state with its last one. Two
 * caches keep a still scene cheap: a world box per entry, good for one placement and size, and the
 * answer for that box, good for one view number. The codec at the end sets, loads and copies
 * materials.
 */
#include "platform/render/rendering.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/world.h"
#include "platform/core/fields.h"

namespace platform {

// ---- Renderer ------------------------------------------------------------------

void Renderer::Describe(TypeBuilder<Renderer>& t) {
  t.Setting("material", &Renderer::material_);
  t.Setting("size", &Renderer::size, Range::Between(0, kMostWorldSize));
  t.Setting("visibility", &Renderer::visibility);
  t.Readable("enabled", [](const Renderer& r) { return r.enabled(); });
  t.Readable("visible", [](const Renderer& r) { return r.visible(); });
  // Reads through drawnMaterial, so asking for the offset never makes a private copy.
  t.Readable("textureOffset", [](const Renderer& r) {
    // As [x, y, 0]: a script's [x, y] reads as a vector with z 0.
    const Material* m = r.drawnMaterial();
    const Vec2 offset = m ? m->mainTextureOffset() : Vec2();
    return Vec3{offset.x, offset.y, 0};
  });
}

// Dropping the private copy ends the life of the object that material() returned, so a reference
// kept from before must not be used afterwards.
void Renderer::SetSharedMaterial(Material* material) {
  material_.shared = material;
  material_.instance.reset();
}

// With no shared asset the copy starts as a default Material, so the caller gets a usable
// reference either way.
Material& Renderer::material() {
  if (!material_.instance)
    material_.instance = std::make_unique<Material>(material_.shared ? *material_.shared : Material());
  return *material_.instance;
}

const Material* Renderer::drawnMaterial() const {
  return material_.instance ? material_.instance.get() : material_.shared;
}

// Only the mode changes here; visible() keeps its old answer until the next visibility pass.
void Renderer::ForceVisibility(std::optional<bool> forced) {
  if (!forced) visibility = VisibilityMode::Camera;
  else visibility = *forced ? VisibilityMode::Always : VisibilityMode::Never;
}

Renderer::WorldBox Renderer::Bounds() const {
  const Transform& t = transform();
  const Vec3 half = Scale(size, t.lossyScale()) * 0.5f;
  const Quat rotation = t.rotation();
  // Each half axis is turned into world space and the absolute parts are summed, which gives the
  // smallest world-aligned extents that hold the turned box. Half sizes (2, 1, 1) turned 90
  // degrees about y give (1, 1, 2); turned 45 degrees, x and z both become about 2.12. The
  // absolute values also absorb a negative scale.
  auto absolute = [](Vec3 v) { return Vec3{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; };
  return {t.position(), absolute(rotation * Vec3{half.x, 0, 0}) + absolute(rotation * Vec3{0, half.y, 0}) +
                            absolute(rotation * Vec3{0, 0, half.z})};
}

// A destroyed renderer's entry empties itself and is swept at the next
// visibility pass; removing it at once would make destroying a big scene
// quadratic.
Renderer::~Renderer() {
  if (rendering_) rendering_->Remove(*this);
}

void Renderer::OnCreated() { world().subsystem<Rendering>().Add(*this); }



void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
  t.Base<Renderer>();
  t.Setting("sprite", &SpriteRenderer::sprite);
  t.Setting("color", &SpriteRenderer::color);
}

void MeshFilter::Describe(TypeBuilder<MeshFilter>& t) { t.Setting("mesh", &MeshFilter::mesh); }

// ---- Camera --------------------------------------------------------------------

void Camera::Describe(TypeBuilder<Camera>& t) {
  // Within this range the half angle runs from 0.5 to 89.5 degrees, so the tangents in ViewSpace
  // stay positive and finite.
  t.Setting("fieldOfView", &Camera::fieldOfView, Range::Between(1, 179));
  t.Setting("near", &Camera::nearClip, Range::Above(0, kMostWorldSize));
  t.Setting("far", &Camera::farClip, Range::Above(0, kMostWorldSize));
}

namespace {

struct ViewSpace {
  Vec3 eye;
  Quat toView;  // world direction -> camera axes
  // Must stay declared before tanHalfWidth, which is computed from it: members are initialised in
  // the order of declaration.
  float tanHalfHeight;
  float tanHalfWidth;

  explicit ViewSpace(const Camera& camera)
      : eye(camera.transform().position()),
        toView(camera.transform().rotation().Inverse()),
        tanHalfHeight(std::tan(camera.fieldOfView * 0.5f * mathf::kDeg2Rad)),
        tanHalfWidth(tanHalfHeight * camera.aspect()) {}

  Vec3 ToView(Vec3 world) const { return toView * (world - eye); }
};

}  // namespace

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const ViewSpace view(*this);
  const Vec3 p = view.ToView(world);
  // Keeps the division finite for a point level with the eye. The returned z is the real one, so a
  // caller can tell a point behind the camera (z negative), whose x and y come out mirrored. At 60
  // degrees, a point 10 ahead and 5.77 up gives y = 0.5 + 0.5 * 5.77 / (10 * 0.577), about 1, the
  // top edge.
  const float depth = std::fabs(p.z) < 1e-6f ? 1e-6f : p.z;
  return {0.5f + 0.5f * p.x / (depth * view.tanHalfWidth), 0.5f + 0.5f * p.y / (depth * view.tanHalfHeight), p.z};
}

// In the camera's axes a point p lies inside a plane when the plane's
// measure of it is not negative; in world space each measure is a dot product
// with a normal made of the camera's right, up and forward axes.
ViewVolume::ViewVolume(const Camera& camera) {
  const ViewSpace view(camera);
  const Transform& t = camera.transform();
  const Vec3 right = t.right(), up = t.up(), forward = t.forward();
  const float tw = view.tanHalfWidth, th = view.tanHalfHeight;
  // Near, far, left, right, bottom, top. The left plane measures x + z * tw, which is not negative
  // while x >= -z * tw; the right one mirrors it. At 60 degrees tw is about 1.03, so 10 metres
  // ahead the view reaches about 10.3 metres to either side.
  const Vec3 normals[6] = {forward,           -forward,         right + forward * tw,
                           forward * tw - right, up + forward * th, forward * th - up};
  const float offsets[6] = {-camera.nearClip, camera.farClip, 0, 0, 0, 0};
  // The measures are relative to the eye; folding -Dot(normal, eye) into the offset lets SeesBox
  // use world positions directly.
  for (int i = 0; i < 6; ++i) planes[i] = {normals[i], offsets[i] - Dot(normals[i], view.eye)};
}

// The corner furthest inside a plane is the centre pushed by the extents
// along the signs of the plane's normal.
bool ViewVolume::SeesBox(Vec3 centre, Vec3 extents) const {
  for (const Plane& plane : planes) {
    const Vec3 n = plane.normal;
    const float furthest = Dot(n, centre) + plane.offset + std::fabs(n.x) * extents.x + std::fabs(n.y) * extents.y +
                           std::fabs(n.z) * extents.z;
    // A box that just touches a plane measures 0 and still counts as seen.
    if (furthest < 0) return false;
  }
  return true;
}

// Compares exactly, without tolerance, because cached answers are reused on the strength of it:
// even a tiny camera move must count as a new view.
bool ViewVolume::operator==(const ViewVolume& other) const {
  for (int i = 0; i < 6; ++i) {
    const Plane& a = planes[i];
    const Plane& b = other.planes[i];
    if (a.normal.x != b.normal.x || a.normal.y != b.normal.y || a.normal.z != b.normal.z || a.offset != b.offset)
      return false;
  }
  return true;
}

bool Camera::SeesBox(Vec3 centre, Vec3 extents) const { return ViewVolume(*this).SeesBox(centre, extents); }

// ---- Rendering -----------------------------------------------------------------

Camera* Rendering::mainCamera() const {
  // Cameras stand in the order they were enabled, so switching one off and on again moves it
  // behind the others.
  for (Camera* camera : cameras_)
    if (camera->gameObject().CompareTag("MainCamera")) return camera;
  return nullptr;
}

void Camera::OnEnabled() { world().subsystem<Rendering>().cameras_.push_back(this); }

void Camera::OnDisabled() { std::erase(world().subsystem<Rendering>().cameras_, this); }

Rendering::~Rendering() {
  // Renderers that outlive this list must not call Remove on it from their destructors.
  for (const Entry& entry : entries_)
    if (entry.renderer) entry.renderer->rendering_ = nullptr;
}

void Rendering::Add(Renderer& renderer) {
  // Keeps a renderer from being listed twice, which would leave an entry its destructor could not
  // empty.
  if (renderer.rendering_) return;
  renderer.rendering_ = this;
  renderer.listIndex_ = static_cast<uint32_t>(entries_.size());
  Entry& entry = entries_.emplace_back();
  entry.renderer = &renderer;
  entry.transform = &renderer.transform();
}

void Rendering::Remove(Renderer& renderer) {
  // Nothing shifts here, so other renderers' listIndex_ values stay right and a pass in progress
  // keeps its place.
  entries_[renderer.listIndex_].renderer = nullptr;
  renderer.rendering_ = nullptr;
  holes_ = true;
}

void Rendering::Sweep() {
  std::erase_if(entries_, [](const Entry& e) { return !e.renderer; });
  // Erasing closes the gaps and keeps the creation order, but moves later entries down; Remove
  // relies on these indices being renewed.
  for (uint32_t i = 0; i < entries_.size(); ++i) entries_[i].renderer->listIndex_ = i;
  holes_ = false;
}

std::vector<const Renderer*> Rendering::VisibleRenderers() const {
  std::vector<const Renderer*> visible;
  // Checks the active state again, since a renderer switched off after the pass still has visible_
  // set. Entries emptied since then are skipped.
  for (const Entry& entry : entries_)
    if (const Renderer* renderer = entry.renderer; renderer && renderer->visible() && renderer->isActiveAndEnabled())
      visible.push_back(renderer);
  return visible;
}

bool Rendering::WantsVisible(Entry& entry, const ViewVolume* view) const {
  const Renderer& renderer = *entry.renderer;
  // Comes before the mode, so even "always" does not show a renderer that is switched off.
  if (!renderer.isActiveAndEnabled()) return false;
  switch (renderer.visibility) {
    case VisibilityMode::Always: return true;
    case VisibilityMode::Never: return false;
    case VisibilityMode::Camera: break;
  }
  if (!view) return false;
  const uint32_t version = entry.transform->placementVersion();
  if (!entry.known || entry.version != version || entry.size != renderer.size) {
    entry.box = renderer.Bounds();
    entry.version = version;
    entry.size = renderer.size;
    entry.known = true;
    // A new box voids the old answer. Current view numbers are never 0, so the test below is sure
    // to run.
    entry.viewStamp = 0;
  }
  if (entry.viewStamp != viewStamp_) {
    entry.seen = view->SeesBox(entry.box.centre, entry.box.extents);
    entry.viewStamp = viewStamp_;
  }
  return entry.seen;
}

void Rendering::StampView(const ViewVolume& view) {
  // An unchanged view keeps its number: if it is 7, boxes tested under 7 keep their answer, and
  // only those reset to 0 or last tested under an older number are tested again.
  if (lastView_ && *lastView_ == view) return;
  lastView_ = view;
  if (++viewStamp_ == 0) {
    // The numbers wrapped: forget every answer rather than trust an old one.
    for (Entry& entry : entries_) entry.viewStamp = 0;
    viewStamp_ = 1;
  }
}

void Rendering::UpdateVisibility() {
  if (holes_) Sweep();
  if (entries_.empty()) return;
  const Camera* camera = mainCamera();
  const std::optional<ViewVolume> view = camera ? std::optional<ViewVolume>(*camera) : std::nullopt;
  if (view) StampView(*view);
  // Callbacks may make renderers (they join the end of the list and wait for
  // the next pass) or destroy them (their entries go empty): walk by index.
  // Each entry leads to its renderer and its transform, scattered over the
  // heap: ask for those a few entries ahead while this one is looked at.
  constexpr size_t kAhead = 6;
  // The count is taken once, so entries added by callbacks are not visited in this pass.
  for (size_t i = 0, count = entries_.size(); i < count; ++i) {
    if (i + kAhead < count) {
      __builtin_prefetch(entries_[i + kAhead].renderer);
      __builtin_prefetch(entries_[i + kAhead].transform);
    }
    Renderer* renderer = entries_[i].renderer;
    if (!renderer) continue;
    const bool visible = WantsVisible(entries_[i], view ? &*view : nullptr);
    if (visible == renderer->visible_) continue;
    // Set before the callbacks run, so they already read the new state from visible().
    renderer->visible_ = visible;
    world_.ForEachCreatedComponent(renderer->gameObject(), [visible](Component& c) {
      if (visible) c.OnBecameVisible();
      else c.OnBecameInvisible();
    });
  }
}

// ---- the material setting ------------------------------------------------------

void FieldCodec<MaterialSlot>::Write(MaterialSlot& m, const Value& v) {
  const std::string name = v.IsString() ? v.AsString() : v.ToString();
  Material* material = nullptr;
  if (!name.empty()) {
    // The lookup and the throw come before the slot is touched, so an unknown name leaves the old
    // material and its private copy in place. An empty name clears both.
    material = CurrentAssets().Material(name);
    if (!material) throw std::invalid_argument("no material named '" + name + "'");
  }
  m.shared = material;
  m.instance.reset();
}

void FieldCodec<MaterialSlot>::Load(MaterialSlot& m, const Json& j, SceneLoadContext& ctx) {
  m.instance.reset();
  if (json_access::IsNull(j)) {
    m.shared = nullptr;
    return;
  }
  if (!json_access::IsString(j)) ctx.Fail("a material name expected, got " + json_access::Dump(j));
  const std::string name = json_access::GetString(j);
  // Looks the name up in the assets of the world being loaded, where Write uses the current ones.
  // Null and an empty name both mean no material.
  m.shared = name.empty() ? nullptr : AssetsOf(ctx.world()).Material(name);
  if (!name.empty() && !m.shared) ctx.Fail("no material named '" + name + "'");
}

void FieldCodec<MaterialSlot>::Copy(MaterialSlot& to, const MaterialSlot& from, const CloneMap&) {
  to.shared = from.shared;
  // The clone gets a private copy of its own, so later changes to either one's instance do not
  // reach the other; the shared asset stays common to both.
  to.instance = from.instance ? std::make_unique<Material>(*from.instance) : nullptr;
}

}  // namespace platform
