/*
 * Hands out table slots to objects and turns handles back into pointers. Construction takes the
 * most recently freed slot or appends one; destruction clears the slot and changes its generation
 * before offering it for reuse.
 */
#include "platform/core/handle.h"

namespace platform {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct HandleTable {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty
  std::vector<uint32_t> free;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

}  // namespace

Object::Object() {
  HandleTable& table = Table();
  uint32_t index;
  if (!table.free.empty()) {
    index = table.free.back();
    table.free.pop_back();
  } else {
    index = static_cast<uint32_t>(table.slots.size());
    table.slots.emplace_back();
  }
  table.slots[index].object = this;
  handle_ = {index, table.slots[index].generation};
}

Object::~Object() {
  HandleTable& table = Table();
  Slot& slot = table.slots[handle_.index];
  slot.object = nullptr;
  // If slot 5 was at generation 1, its next object gets {5, 2}, and a kept {5, 1} no longer
  // resolves.
  ++slot.generation;
  table.free.push_back(handle_.index);
}

Object* Object::Resolve(Handle handle) {
  const HandleTable& table = Table();
  if (handle.index == 0 || handle.index >= table.slots.size()) return nullptr;
  const Slot& slot = table.slots[handle.index];
  return slot.generation == handle.generation ? slot.object : nullptr;
}

}  // namespace platform
