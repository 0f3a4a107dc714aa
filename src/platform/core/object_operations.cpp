/*
 * Exposes SetActive as a message callable by name, and gives an object its operations component,
 * adding one only when none exists.
 */
#include "platform/core/object_operations.h"

namespace platform {

void ObjectOperations::Describe(TypeBuilder<ObjectOperations>& t) { t.Message("SetActive", &ObjectOperations::SetActive); }

ObjectOperations& ObjectOperations::On(GameObject& object) {
  if (auto* existing = object.GetComponent<ObjectOperations>()) return *existing;
  return *object.AddComponent<ObjectOperations>();
}

}  // namespace platform
