#pragma once
// A looping horn on the car: it sounds from PlayHorn until StopHorn, on an
// audio source of its own that it adds the first time it is enabled.

#include "platform/data/assets.h"
#include "platform/audio/audio.h"
#include "platform/engine/behaviour.h"

namespace game {

class Horn : public platform::Behaviour {
  KB_COMPONENT(Horn)
 public:
  // Settings
  const platform::AudioClip* defaultHorn = nullptr;

  // State
  platform::Ref<platform::AudioSource> source;

  bool IsPlaying() const { return source && source->isPlaying(); }

  void PlayHorn();
  void StopHorn();
  void SetCustomHorn(const platform::AudioClip* clip);
  void Reset();

  void OnEnabled() override;
};

}  // namespace game
