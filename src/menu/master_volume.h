#pragma once
// The game's loudness, one for every clip of every scene: a master volume
// and a mute kept in the store, and applied to the engine's audio.
// - "MasterVolume" is an int from 0 to 100 (missing: 100; a value outside is
//   taken at the nearer end), "Muted" an int, 1 muted (missing: 0).
// - The audio's volume is MasterVolume / 100, or 0 while muted; it follows
//   the store, read again in the frame after any write to it, so a change
//   from any panel (or a script's pref step) is heard at once, and a frame
//   without writes costs no read.
// - M, in the frame it goes down, mutes or unmutes, in every scene.
// Boot makes one object that lives through scene loads and carries this
// component; the settings panels (SoundSettings) change the store through
// the static operations here.

#include <cstdint>
#include <string_view>

#include "platform/engine/behaviour.h"

namespace platform {
class Audio;
}

namespace game {

class MasterVolume : public platform::Behaviour {
  KB_COMPONENT(MasterVolume)
 public:
  static constexpr const char* kVolumeKey = "MasterVolume";
  static constexpr const char* kMutedKey = "Muted";
  static constexpr int kLoudest = 100;
  static constexpr std::string_view kMuteKey = "M";

  static int StoredVolume();
  static bool StoredMuted();
  // Clamped to 0..100.
  static void StoreVolume(int volume);
  static void StoreMuted(bool muted);
  // The store's volume and mute into the audio.
  static void Apply(platform::Audio& audio);
  // The object that carries it, made once.
  static void Boot(platform::Engine& engine);
  // The audio's volume now, as Apply left it.
  float AppliedVolume() const;

  void OnCreated() override;
  void OnFrame() override;

 private:
  // The store's write count when the audio last took its values.
  void ApplyOnce();
  uint64_t appliedWrites_ = 0;
};

}  // namespace game
