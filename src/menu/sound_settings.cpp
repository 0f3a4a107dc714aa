/*
 * Ties a panel's widgets to the stored volume and mute in both directions. A change from a widget
 * is stored, applied to the audio and shown again, and Show also redraws the widgets from the
 * store each frame. No copy of the values is kept here, so the panel cannot drift from the store.
 */
#include "menu/sound_settings.h"

#include <cmath>

#include "menu/master_volume.h"
#include "platform/core/fields.h"
#include "platform/engine/engine.h"

namespace game {

void SoundSettings::Describe(platform::TypeBuilder<SoundSettings>& t) {
  t.Setting("volumeSlider", &SoundSettings::volumeSlider);
  t.Setting("volumeFill", &SoundSettings::volumeFill);
  t.Setting("volumeText", &SoundSettings::volumeText);
  t.Setting("muteToggle", &SoundSettings::muteToggle);
  t.Setting("muteText", &SoundSettings::muteText);
  t.Setting("volumeLabel", &SoundSettings::volumeLabel);
  t.Setting("mutedText", &SoundSettings::mutedText);
  t.Setting("soundOnText", &SoundSettings::soundOnText);
  t.Message("SetMasterVolume", &SoundSettings::SetMasterVolume);
  t.Message("SetMuted", &SoundSettings::SetMuted);
}

void SoundSettings::SetMasterVolume(float volume) {
  // NaN and infinity have no whole-number value for lround to return, so they are dropped and the
  // stored volume stays as it was.
  if (!std::isfinite(volume)) return;
  MasterVolume::StoreVolume(static_cast<int>(std::lround(volume)));
  // Applied directly, so the change does not wait for MasterVolume's own check of the store.
  MasterVolume::Apply(engine().audio());
  Show();
}

void SoundSettings::SetMuted(bool muted) {
  MasterVolume::StoreMuted(muted);
  MasterVolume::Apply(engine().audio());
  Show();
}

void SoundSettings::Show() {
  const int volume = MasterVolume::StoredVolume();
  const bool muted = MasterVolume::StoredMuted();
  if (platform::Slider* slider = volumeSlider.get()) {
    slider->value = static_cast<float>(volume);
    // Read after the value is set, so the fill matches the new position. Without a slider there is
    // no share to compute and the fill is left alone.
    if (platform::Image* fill = volumeFill.get()) fill->fillAmount = slider->normalizedValue();
  }
  if (platform::Text* text = volumeText.get()) text->text = volumeLabel + std::to_string(volume);
  // Set without notifying, because the toggle's change event leads to SetMuted, which would write
  // to the store and call Show again.
  if (platform::Toggle* toggle = muteToggle.get()) toggle->SetIsOnWithoutNotify(muted);
  if (platform::Text* text = muteText.get()) text->text = muted ? mutedText : soundOnText;
}

void SoundSettings::OnEnabled() { Show(); }

void SoundSettings::OnFrame() { Show(); }

}  // namespace game
