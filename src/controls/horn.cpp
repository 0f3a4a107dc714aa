/*
 * Wraps one audio source whose looping flag is switched on to play and off to stop.
 */
#include "controls/horn.h"

#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

void Horn::Describe(platform::TypeBuilder<Horn>& t) {
  t.Setting("defaultHorn", &Horn::defaultHorn);
  t.Readable("source", &Horn::source);
  t.Readable("IsPlaying", [](const Horn& h) { return h.IsPlaying(); });
  t.Message("PlayHorn", &Horn::PlayHorn);
  t.Message("StopHorn", &Horn::StopHorn);
  t.Message("Reset", &Horn::Reset);
}

void Horn::OnEnabled() {
  // A later enabling reuses the source but puts `defaultHorn` back, replacing a custom clip.
  if (!source) source = gameObject().AddComponent<platform::AudioSource>();
  source->clip = defaultHorn;
  source->loop = false;
  source->playOnAwake = false;
}

void Horn::PlayHorn() {
  // Before the first enabling there is no source, so playing, stopping and changing the clip do
  // nothing.
  if (!source) return;
  source->loop = true;
  source->Play();
}

void Horn::StopHorn() {
  if (!source) return;
  source->loop = false;
  source->Stop();
}

void Horn::SetCustomHorn(const platform::AudioClip* clip) {
  if (source) source->clip = clip;
}

void Horn::Reset() { SetCustomHorn(defaultHorn); }

}  // namespace game
