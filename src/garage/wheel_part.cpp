#include "garage/wheel_part.h"

#include "garage/common_part.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

void WheelPart::Describe(platform::TypeBuilder<WheelPart>& t) {
  t.Setting("wheelPart", &WheelPart::wheelPart);
  t.Setting("mountPoints", &WheelPart::mountPoints);
  t.Setting("rotation", &WheelPart::rotation);
  t.Setting("scale", &WheelPart::scale);
  t.Setting("brakeDisc", &WheelPart::brakeDisc);
  t.Readable("installedParts", &WheelPart::installedParts);
  t.Message("OnBtnPart", &WheelPart::OnBtnPart);
  t.Message("ShowTuningPart", &WheelPart::ShowTuningPart);
  t.Message("HideTuningPart", &WheelPart::HideTuningPart);
}

void WheelPart::OnBtnPart(bool isSelected) {
  if (isSelected) ShowTuningPart();
  else HideTuningPart();
}

void WheelPart::ShowTuningPart() {
  if (!installedParts.empty()) {
    for (const auto& wheel : installedParts)
      if (wheel) wheel->SetActive(true);
    return;
  }
  if (!wheelPart) return;
  // Sizing the list up front keeps slots and mount points aligned when one is missing. With no
  // mount points it stays empty, so the next show comes through here again.
  installedParts.resize(mountPoints.size());
  for (size_t i = 0; i < mountPoints.size(); ++i) installedParts[i] = MakeWheel(i);
}

void WheelPart::HideTuningPart() {
  for (const auto& wheel : installedParts)
    if (wheel) wheel->SetActive(false);
}

platform::GameObject* WheelPart::MakeWheel(size_t i) {
  platform::Transform* mountPoint = mountPoints[i].get();
  if (!mountPoint) return nullptr;
  const platform::Quat turn = i < rotation.size() ? platform::Quat::Euler(rotation[i]) : platform::Quat::Identity();
  platform::GameObject* wheel = world().Instantiate(*wheelPart, mountPoint->position(), mountPoint->rotation() * turn);
  wheel->transform().SetParent(mountPoint, true);
  if (scale != 0) wheel->transform().SetLocalScale(wheel->transform().localScale() * scale);
  if (brakeDisc) MoveOutBrakeDisc(*wheel, *mountPoint);
  PutOnTuningLayer(*wheel);
  return wheel;
}

void WheelPart::MoveOutBrakeDisc(platform::GameObject& wheel, platform::Transform& mountPoint) {
  for (platform::GameObject* child : wheel.children()) {
    if (child->name() != brakeDisc->name()) continue;
    child->transform().SetParent(mountPoint.parent(), true);
    // Leaving at once also matters because SetParent has just changed the child list this loop
    // walks.
    return;
  }
}

}  // namespace game
