#pragma once
// Generation-checked handles. Every engine object (a scene object or a
// component) takes a slot in one table when it is made; destroying it bumps the
// slot's generation, so a handle kept by a routine, a scheduled call or a
// setting simply finds nothing afterwards. Main thread only.

#include <cstdint>
#include <vector>

namespace platform {

class Object;

struct Handle {
  uint32_t index = 0;       // 0 is never a live slot
  uint32_t generation = 0;
  friend bool operator==(Handle, Handle) = default;
  explicit operator bool() const { return index != 0; }
};

// Base of scene objects and components: owns a slot in the handle table.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Handle handle() const { return handle_; }

  // The live object behind a handle, or nullptr once it was destroyed.
  static Object* Resolve(Handle handle);

 private:
  Handle handle_;
};

// A reference that becomes empty when the object it names is destroyed.
// T may be any type whose lifetime is tied to an engine object (a component,
// a scene object, a transform); the keeper handle says whose lifetime counts.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target, Handle keeper) : target_(target), keeper_(target ? keeper : Handle{}) {}
  // Components and scene objects are their own keepers.
  template <class U, class = decltype(static_cast<const Object*>(static_cast<U*>(nullptr)))>
  Ref(U* target) : Ref(static_cast<T*>(target), target ? target->handle() : Handle{}) {}

  T* get() const { return Object::Resolve(keeper_) ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  Handle keeper() const { return keeper_; }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* target_ = nullptr;
  Handle keeper_;
};

}  // namespace platform
