#pragma once
// Scene objects and their placement.
//
// An object has a name, a tag, a layer (0 to kMostLayer), its own active flag, a parent and
// ordered children. It is active in the hierarchy while its own flag is on
// and every parent is active. Objects are made and destroyed through the
// World; destruction is a request applied at the end of the frame.

#include <atomic>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/type.h"

namespace platform {

class GameObject;

// The highest layer an object can be on; the lowest is 0.
inline constexpr int kMostLayer = 31;

// Local placement and the world placement derived from the parent chain.
// Objects of the interface also carry a rectangle: its centre is the local
// position (x, y) relative to the parent rectangle's centre, and its size is
// in interface units before scaling. Its pivot, in the rectangle's own 0..1
// units ((0, 0) the bottom-left corner, y up; the centre by default), is the
// point it turns and scales about.
//
// The world placement is worked out on first use and kept until it may have
// changed: setting a local or world value, re-parenting or copying marks the
// object and everything below it for working out again. placementVersion()
// changes whenever that happens, so that caches built on the world placement
// (a renderer's bounds) can tell they are out of date.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Invalidate();
  }
  void SetLocalRotation(Quat q) {
    localRotation_ = q.Normalized();
    Invalidate();
  }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Invalidate();
  }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

  Vec3 position() const { return World().position; }
  Quat rotation() const { return World().rotation; }
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  Vec3 lossyScale() const { return World().scale; }
  // Changes whenever the world placement may have changed.
  uint32_t placementVersion() const { return placementVersion_; }
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  void SetPositionAndRotation(Vec3 p, Quat q) { SetPosition(p); SetRotation(q); }

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }
  void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(Vec3 eulerDegrees) { SetLocalRotation(localRotation_ * Quat::Euler(eulerDegrees)); }
  void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());

  // Re-parenting keeps the world placement, or (worldStays false) the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);

  int childCount() const;
  Transform* GetChild(int index) const;
  Transform* Find(std::string_view childName) const;  // direct child by name
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // Interface rectangle.
  bool hasRect() const { return hasRect_; }
  Vec2 rectSize() const { return rectSize_; }
  void SetRect(Vec2 centre, Vec2 size) {
    hasRect_ = true;
    localPosition_.x = centre.x;
    localPosition_.y = centre.y;
    rectSize_ = size;
    Invalidate();
  }
  void SetRectSize(Vec2 size) { hasRect_ = true; rectSize_ = size; }
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 pivot) { pivot_ = pivot; }
  Vec2 anchoredPosition() const { return {localPosition_.x, localPosition_.y}; }
  void SetAnchoredPosition(Vec2 p) {
    localPosition_.x = p.x;
    localPosition_.y = p.y;
    Invalidate();
  }

 private:
  friend class World;
  struct WorldPlacement {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  const WorldPlacement& World() const {
    if (worldStale_) UpdateWorld();
    return world_;
  }
  void UpdateWorld() const;
  // Marks this object and its descendants stale. A stale object's
  // descendants are all stale already (working out a child's placement works
  // out its parent's first), so the walk stops there.
  void Invalidate() {
    if (!worldStale_) InvalidateSubtree();
  }
  void InvalidateSubtree();

  GameObject& owner_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::One();
  bool hasRect_ = false;
  mutable bool worldStale_ = true;
  uint32_t placementVersion_ = 0;
  Vec2 rectSize_;
  Vec2 pivot_{0.5f, 0.5f};
  mutable WorldPlacement world_;
};

class GameObject final : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Switching on or off runs the lifecycle of the whole subtree: enabling
  // parent first, disabling children first.
  void SetActive(bool active);

  // Survives scene loads (only meaningful for root objects).
  bool survivesLoad() const { return survivesLoad_; }
  // A template is never active; copies of it are made with World::Instantiate.
  bool isTemplate() const { return isTemplate_; }
  bool destroyRequested() const { return destroyRequested_; }

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Path from the scene root, "/A/B".
  std::string Path() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T> T* AddComponent() { return static_cast<T*>(AddComponent(TypeOf<T>())); }
  Component* AddComponent(const ComponentType& type);
  // Adds a component the caller made (its class must be described).
  Component* AddComponent(std::unique_ptr<Component> component, const ComponentType& type);

  template <class T> T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->destroying_)
        if (auto* t = CastComponent<T>(c.get())) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (!c->destroying_)
        if (auto* t = CastComponent<T>(c.get())) found.push_back(t);
    return found;
  }
  // dynamic_cast, whose answer for a type of component is worked out once:
  // a failed cast walks the whole class tree, and look-ups ask every frame.
  template <class T> static T* CastComponent(Component* c) {
    const uint32_t number = c->type().number;
    if (number == 0 || number >= kKnownCasts) return dynamic_cast<T*>(c);
    std::atomic<int8_t>& known = KnownCasts<T>::answers[number];
    const int8_t answer = known.load(std::memory_order_relaxed);
    if (answer < 0) return nullptr;
    if (answer > 0) {
      if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
      else return dynamic_cast<T*>(c);
    }
    T* cast = dynamic_cast<T*>(c);
    known.store(cast ? 1 : -1, std::memory_order_relaxed);
    return cast;
  }
  // Depth first, this object included; inactive objects only when asked.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (GameObject* child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T> T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // First component whose type (or a base type) has this name.
  Component* FindComponent(std::string_view typeName) const;

 private:
  friend class World;
  friend class Transform;
  // For every type of component, whether it is a T: 0 not asked yet, 1 yes, -1 no.
  static constexpr uint32_t kKnownCasts = 1024;
  template <class T> struct KnownCasts {
    static inline std::atomic<int8_t> answers[kKnownCasts];
  };

  World& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool survivesLoad_ = false;
  bool isTemplate_ = false;
  bool destroyRequested_ = false;
  bool inScene_ = false;  // placed in the world's scene; lifecycle runs only then
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // Who answers the message sent here last, in component order, so that the
  // same message sent again walks a short list (World::DeliverMessage). It
  // holds while componentsVersion_ stays as it was: adding a component,
  // destroying one, or finding the receivers of another message changes it.
  struct MessageReceiver {
    Component* component;
    MessageInfo::Thunk thunk;
    const MessageInfo* info;
    uint32_t index;  // in components_
  };
  // The argument every receiver takes, as a Value::Storage index.
  static constexpr uint8_t kAnyArgument = 0xff;
  static constexpr uint8_t kMixedArguments = 0xfe;
  uint32_t componentsVersion_ = 0;
  uint32_t receiversVersion_ = 0;
  uint32_t receiversMessage_ = 0;  // the message's number; 0 for none yet
  uint8_t receiversArgument_ = kAnyArgument;
  std::vector<MessageReceiver> receivers_;
  Transform transform_{*this};
};

inline Transform& Component::transform() const { return owner_->transform(); }
inline World& Component::world() const { return owner_->world(); }
template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }

}  // namespace platform
