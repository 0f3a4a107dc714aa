/*
 * Fits a tuning part to a car by creating a copy on first use and afterwards only showing or
 * hiding it. OnBtnPart drives both directions, and installedPart remembers the copy between calls.
 * A new copy is also registered with the car's damage component when there is one, which needs the
 * car root found in OnEnabled.
 */
#include "garage/replaceable_part.h"

#include "controls/damage_parts.h"
#include "garage/common_part.h"
#include "platform/core/fields.h"
#include "platform/render/rendering.h"
#include "platform/core/world.h"

namespace game {

void ReplaceablePart::Describe(platform::TypeBuilder<ReplaceablePart>& t) {
  t.Setting("tuningPart", &ReplaceablePart::tuningPart);
  t.Setting("mountPoint", &ReplaceablePart::mountPoint);
  t.Setting("chassis", &ReplaceablePart::chassis);
  t.Readable("installedPart", &ReplaceablePart::installedPart);
  t.Readable("car", &ReplaceablePart::car);
  t.Message("OnBtnPart", &ReplaceablePart::OnBtnPart);
  t.Message("ShowTuningPart", &ReplaceablePart::ShowTuningPart);
  t.Message("HideTuningPart", &ReplaceablePart::HideTuningPart);
  t.Message("SetDeformation", &ReplaceablePart::SetDeformation);
  t.Message("PaintPart", &ReplaceablePart::PaintPart);
}

void ReplaceablePart::OnEnabled() { car = CarRootOf(gameObject()); }

void ReplaceablePart::OnBtnPart(bool isSelected) {
  if (isSelected) ShowTuningPart();
  else HideTuningPart();
}

void ReplaceablePart::ShowTuningPart() {
  if (!tuningPart) return;
  // Choosing the option again reuses the copy, so no second one is created and its meshes are not
  // registered twice.
  if (installedPart) {
    installedPart->SetActive(true);
    return;
  }
  // Without a mount point the copy is made at the origin with no rotation.
  const platform::Vec3 at = mountPoint ? mountPoint->position() : platform::Vec3::Zero();
  const platform::Quat turned = mountPoint ? mountPoint->rotation() : platform::Quat::Identity();
  platform::GameObject* copy = world().Instantiate(*tuningPart, at, turned);
  if (chassis) {
    copy->transform().SetLocalScale(chassis->localScale());
    copy->transform().SetParent(chassis.get(), true);
  }
  PutOnTuningLayer(*copy);
  installedPart = copy;
  SetDeformation(copy);
}

void ReplaceablePart::HideTuningPart() {
  if (installedPart) installedPart->SetActive(false);
}

// Registers the part itself and its direct children, and of those only objects with a mesh; deeper
// descendants are not visited. A car without a damage component is skipped.
void ReplaceablePart::SetDeformation(platform::GameObject* part) {
  DamageParts* damage = car ? car->GetComponent<DamageParts>() : nullptr;
  if (!damage || !part) return;
  if (part->GetComponent<platform::MeshFilter>()) damage->AddDamagePart(part);
  for (platform::GameObject* child : part->children())
    if (child->GetComponent<platform::MeshFilter>()) damage->AddDamagePart(child);
}

void ReplaceablePart::PaintPart() {}

}  // namespace game
