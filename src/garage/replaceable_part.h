#pragma once
// A body part added to the car by a tuning option: "OnBtnPart" true shows it,
// false hides it.
// - The first show makes one copy of `tuningPart` at `mountPoint`, with the
//   scale of `chassis`, as a child of `chassis` (world placement kept), on
//   layer 9 with its direct children, and registers its meshes (its own,
//   then each direct child's) with the car's DamageParts, when the car has
//   one. Later shows switch the same copy on again; hiding switches it off
//   and never destroys it.
// - Without a template the option adds nothing. Without a mount point the
//   copy starts at the world origin; without a chassis it stays a root object.
// - The car root (three levels above) is taken when enabled.
// - "PaintPart" is answered and does nothing.

#include "platform/engine/behaviour.h"

namespace game {

class ReplaceablePart : public platform::Behaviour {
  KB_COMPONENT(ReplaceablePart)
 public:
  // Settings
  platform::Ref<platform::GameObject> tuningPart;
  platform::Ref<platform::Transform> mountPoint;
  platform::Ref<platform::Transform> chassis;

  // State
  platform::Ref<platform::GameObject> installedPart;
  platform::Ref<platform::GameObject> car;

  void OnBtnPart(bool isSelected);
  void ShowTuningPart();
  void HideTuningPart();
  void SetDeformation(platform::GameObject* part);
  void PaintPart();

  void OnEnabled() override;
};

}  // namespace game
