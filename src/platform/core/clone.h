#pragma once
// What a copy of an object tree maps to: while a template is copied, every
// object and component of the original has its counterpart in the copy, and
// references that point inside the original point into the copy instead.
// References to anything outside the copied tree keep their target.

#include <unordered_map>

#include "platform/core/game_object.h"

namespace platform {

class CloneMap {
 public:
  // Mirrors the children and components of `from` under `to` (same names,
  // types and enabled flags); settings are copied afterwards.
  void Build(const GameObject& from, GameObject& to);

  GameObject* Map(const GameObject* original) const { return Lookup(original); }
  Component* Map(const Component* original) const { return Lookup(original); }
  // The counterpart of any engine object, or the object itself when it lies
  // outside the copied tree.
  Object* MapOrSame(Object* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? original : it->second;
  }

 private:
  template <class T> T* Lookup(const T* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? nullptr : static_cast<T*>(it->second);
  }
  std::unordered_map<const Object*, Object*> map_;
};

}  // namespace platform
