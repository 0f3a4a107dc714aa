#pragma once
// A wheel set put on the car by a tuning option: "OnBtnPart" true shows it,
// false hides it.
// - The first show makes one copy of `wheelPart` per mount point, at the
//   mount point, turned by the mount point's rotation followed by
//   `rotation`[i] (Euler degrees, in the mount point's frame; none listed is
//   no turn), as a child of the mount point (world placement kept). A
//   `scale` other than 0 multiplies the copy's scale on all three axes.
//   When `brakeDisc` is set, the copy's first direct child of that name moves
//   to the mount point's parent (world placement kept), so it stays put
//   while the wheel turns; the copy and its remaining direct children go on
//   layer 9.
// - Later shows switch the same copies on again; hiding switches them off.
//   A brake disc moved out stays where it was put.
// - Without a template nothing is made; a missing mount point leaves its
//   slot empty.

#include <vector>

#include "platform/engine/behaviour.h"

namespace game {

class WheelPart : public platform::Behaviour {
  KB_COMPONENT(WheelPart)
 public:
  // Settings
  platform::Ref<platform::GameObject> wheelPart;
  std::vector<platform::Ref<platform::Transform>> mountPoints;
  std::vector<platform::Vec3> rotation;
  float scale = 0;
  platform::Ref<platform::GameObject> brakeDisc;

  // State
  std::vector<platform::Ref<platform::GameObject>> installedParts;

  void OnBtnPart(bool isSelected);
  void ShowTuningPart();
  void HideTuningPart();

 private:
  platform::GameObject* MakeWheel(size_t i);
  void MoveOutBrakeDisc(platform::GameObject& wheel, platform::Transform& mountPoint);
};

}  // namespace game
