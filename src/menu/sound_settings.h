#pragma once
// The sound on a settings panel: a slider for the master volume (0 to 100)
// and a toggle for the mute, both kept in the store through MasterVolume.
// - While the panel is shown the widgets follow the store every frame (so M
//   pressed meanwhile shows at once): the slider's value, the fill image's
//   fill (the slider's share of its range), the volume text as volumeLabel
//   followed by the value, and the mute toggle with its text, mutedText or
//   soundOnText.
// - The slider's onValueChanged is wired to SetMasterVolume (the value is
//   rounded to a whole number), the toggle's to SetMuted: each change is
//   stored and heard at once; there is nothing to confirm.
// Every reference is optional: a panel without a mute toggle only has the
// volume, and so on. Other settings of the same panel are components of
// their own beside this one.

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/ui/ui.h"

namespace game {

class SoundSettings : public platform::Behaviour {
  KB_COMPONENT(SoundSettings)
 public:
  // Settings
  platform::Ref<platform::Slider> volumeSlider;
  platform::Ref<platform::Image> volumeFill;
  platform::Ref<platform::Text> volumeText;
  platform::Ref<platform::Toggle> muteToggle;
  platform::Ref<platform::Text> muteText;
  std::string volumeLabel = "VOLUME ";
  std::string mutedText = "SOUND: OFF";
  std::string soundOnText = "SOUND: ON";

  void SetMasterVolume(float volume);
  void SetMuted(bool muted);
  // The widgets as the store says.
  void Show();

  void OnEnabled() override;
  void OnFrame() override;
};

}  // namespace game
