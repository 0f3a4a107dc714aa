#pragma once
// The control-scheme chooser: one toggle per scheme among its children, in
// scheme order. It stores the player's choice ("car_control_type"), tells the
// vehicle package's settings which scheme is in force, and has the drive
// panel rearranged.
//
// This chooser numbers the schemes ACCELEROMETER 0, ARROWS 1, STEERING_WHEEL
// 2; the vehicle package numbers them differently (see SetControlType).

#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/ui/ui.h"

namespace game {

class ToggleControls : public platform::Behaviour {
  KB_COMPONENT(ToggleControls)
 public:
  static constexpr int ACCELEROMETER = 0;
  static constexpr int ARROWS = 1;
  static constexpr int STEERING_WHEEL = 2;
  static constexpr std::string_view kControlTypeKey = "car_control_type";

  // The stored choice; ARROWS when nothing is stored.
  static int CurrentControlType();
  static void CurrentControlType(int value);
  // Tells the vehicle package's settings the scheme of one of this chooser's
  // types; any other type leaves them as they are.
  static void SetVehicleScheme(int type);

  // State
  std::vector<platform::Ref<platform::Toggle>> toggles;

  void SetControlType(int type);

  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  // Switches the toggle at `index` on and every other one off, without a word.
  void ShowOnlyOn(int index);
};

}  // namespace game
