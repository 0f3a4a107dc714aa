/*
 * Keeps each object's place in the scene tree and turns local placement into world placement and
 * back. World values are cached: a read of a stale object refreshes its ancestors first, then
 * itself, while a change marks the subtree below it stale. Re-parenting and reordering edit the
 * child and root lists that the World shares with objects. Changes to activity, parent or
 * components end in a call to the World, made after the object's own fields are up to date.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/world.h"

namespace platform {

// ---- Transform ---------------------------------------------------------------

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

// Worked out as position = parent.TransformPoint(local), rotation = parent
// rotation * local and scale = parent scale * local, so cached and fresh
// values are the same to the bit.
void Transform::UpdateWorld() const {
  if (const Transform* p = parent()) {
    // World() refreshes the parent first if it is stale, so one read can recurse up to the root.
    const WorldPlacement& up = p->World();
    world_.position = up.position + up.rotation * Scale(up.scale, localPosition_);
    world_.rotation = up.rotation * localRotation_;
    world_.scale = Scale(up.scale, localScale_);
  } else {
    world_ = {localPosition_, localRotation_, localScale_};
  }
  worldStale_ = false;
}

void Transform::InvalidateSubtree() {
  worldStale_ = true;
  // Goes up once per change from fresh to stale, not once per setter: several sets with no world
  // read between them raise it by one.
  ++placementVersion_;
  for (GameObject* child : owner_.children()) child->transform().Invalidate();
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  return position() + rotation() * Scale(lossyScale(), local);
}

// Undoes TransformPoint in reverse order: offset, rotation, then scale. With position (10, 0, 0),
// no rotation and scale 2, world (14, 0, 0) gives local (2, 0, 0). An axis with zero scale gives 0
// rather than a division by zero.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 scale = lossyScale();
  Vec3 unrotated = rotation().Inverse() * (world - position());
  auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {safeDiv(unrotated.x, scale.x), safeDiv(unrotated.y, scale.y), safeDiv(unrotated.z, scale.z)};
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
  Invalidate();
}

void Transform::SetRotation(Quat world) {
  const Transform* p = parent();
  localRotation_ = (p ? p->rotation().Inverse() * world : world).Normalized();
  Invalidate();
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
  Vec3 direction = worldTarget - position();
  // A target at the object's own position gives no direction, so the rotation stays as it was.
  if (direction.SqrLength() > 0) SetRotation(Quat::LookRotation(direction, up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* target = newParent ? &newParent->gameObject() : nullptr;
  if (target == owner_.parent()) return;
  for (GameObject* a = target; a; a = a->parent())
    if (a == &owner_) return;  // never parent an object under its own subtree
  // Read before detaching, since these values come from the old parent chain.
  Vec3 worldPosition = position();
  Quat worldRotation = rotation();
  Vec3 worldScale = lossyScale();
  owner_.world().DetachFromParent(owner_);
  owner_.parent_ = target;
  Invalidate();
  if (target) {
    target->children_.push_back(&owner_);
  } else {
    owner_.world().roots_.push_back(&owner_);
  }
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    Vec3 parentScale = target ? target->transform().lossyScale() : Vec3::One();
    // World scale 6 under a parent scale of 2 becomes local 3; under a zero parent scale the world
    // figure is kept as the local one.
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                   safeDiv(worldScale.z, parentScale.z)};
    Invalidate();
  }
  // The new parent may differ in activity from the old one.
  owner_.world().RefreshActivation(owner_);
}

int Transform::childCount() const { return static_cast<int>(owner_.children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& children = owner_.children();
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return &children[static_cast<size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view childName) const {
  for (GameObject* child : owner_.children())
    if (child->name() == childName) return &child->transform();
  return nullptr;
}

namespace {
// Gives the live list, not a copy, so edits through it reorder the hierarchy itself.
std::vector<GameObject*>& SiblingsOf(GameObject& o) {
  return o.parent() ? const_cast<std::vector<GameObject*>&>(o.parent()->children())
                    : const_cast<std::vector<GameObject*>&>(o.world().roots());
}
}  // namespace

int Transform::siblingIndex() const {
  auto& siblings = SiblingsOf(owner_);
  auto it = std::find(siblings.begin(), siblings.end(), &owner_);
  return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = SiblingsOf(owner_);
  auto it = std::find(siblings.begin(), siblings.end(), &owner_);
  if (it == siblings.end()) return;
  siblings.erase(it);
  // The index counts places after the object is taken out: moving a to 1 in [a, b, c] gives [b, a,
  // c]. Clamping also lets SetAsLastSibling pass the full size, one more than the shortened list
  // holds.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, &owner_);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingsOf(owner_).size())); }

// ---- GameObject --------------------------------------------------------------

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_.RefreshActivation(*this);
}

std::string GameObject::Path() const {
  std::string path;
  for (const GameObject* o = this; o; o = o->parent_) path = "/" + o->name_ + path;
  return path;
}

Component* GameObject::AddComponent(const ComponentType& type) {
  if (!type.create) throw std::logic_error("component type " + type.name + " cannot be made by name");
  return AddComponent(type.create(), type);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, const ComponentType& type) {
  Component* c = component.get();
  // Owner and type must be set before ComponentAdded, which receives the component already
  // attached. Only the address of the type is kept, so the type must outlive the component.
  c->owner_ = this;
  c->type_ = &type;
  components_.push_back(std::move(component));
  // Makes the remembered message receivers out of date.
  ++componentsVersion_;
  world_.ComponentAdded(*c);
  return c;
}

Component* GameObject::FindComponent(std::string_view typeName) const {
  for (const auto& c : components_)
    if (!c->destroying_ && c->type().Is(typeName)) return c.get();
  return nullptr;
}

}  // namespace platform
