/*
 * Sources hold their own playing, paused and position state, while Audio keeps a list of those
 * started and moves them on once a frame. Play enters a source in that list through Started; Stop
 * only clears the source's flags and leaves its entry for the next Audio::Advance to drop. Changes
 * reach the observer through Notify, after the state has been updated.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/core/fields.h"

namespace platform {

// ---- AudioSource ---------------------------------------------------------------

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Setting("clip", &AudioSource::clip);
  t.Setting("loop", &AudioSource::loop);
  t.Setting("playOnAwake", &AudioSource::playOnAwake);
  t.Readable("isPlaying", [](const AudioSource& s) { return s.isPlaying(); });
  t.Message("Play", &AudioSource::Play);
  t.Message("Stop", &AudioSource::Stop);
  t.Message("Pause", &AudioSource::Pause);
  t.Message("UnPause", &AudioSource::UnPause);
}

void AudioSource::Play() {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("cannot play " + clip->name + " on " + gameObject().Path() + ": the audio source is not enabled");
    return;
  }
  // Play on a paused or playing source also restarts it from zero, with no Stopped signal in
  // between.
  playing_ = true;
  paused_ = false;
  position_ = 0;
  world().subsystem<Audio>().Started(*this);
}

void AudioSource::Stop() {
  if (!playing_) return;
  playing_ = false;
  paused_ = false;
  position_ = 0;
  world().subsystem<Audio>().Notify(AudioChange::Stopped, this);
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  world().subsystem<Audio>().Notify(AudioChange::Paused, this);
}

void AudioSource::UnPause() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  world().subsystem<Audio>().Notify(AudioChange::Resumed, this);
}

void AudioSource::OnEnabled() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisabled() { Stop(); }

bool AudioSource::Advance(double dt) {
  const double length = clip ? clip->length : 0;
  position_ += dt;
  if (position_ < length) return true;
  if (!loop) return false;
  // With a length of 2, a position of 1.9 and a step of 0.3 give 2.2, which wraps to 0.2. A zero
  // length stays at 0, since fmod by zero would give NaN.
  position_ = length > 0 ? std::fmod(position_, length) : 0;
  return true;
}

// ---- Audio ---------------------------------------------------------------------

void Audio::Advance(double realDt) {
  // Swept before the pause check, so stopped sources leave the list even during a global pause.
  std::erase_if(active_, [](const Ref<AudioSource>& s) { return !s || !s->playing_; });
  if (paused() || realDt <= 0) return;
  // The observer may start or stop sources: walk a copy.
  const std::vector<Ref<AudioSource>> sources = active_;
  for (const Ref<AudioSource>& ref : sources) {
    AudioSource* source = ref.get();
    // Checked at each turn because an observer called earlier in this loop may have stopped,
    // paused or destroyed the source.
    if (!source || !source->playing_ || source->paused_) continue;
    if (source->Advance(realDt)) continue;
    // Cleared before the signal, so an observer that calls Play from it is not undone afterwards.
    source->playing_ = false;
    source->position_ = 0;
    Notify(AudioChange::Finished, source);
  }
}

void Audio::Started(AudioSource& source) {
  auto same = [&](const Ref<AudioSource>& s) { return s.get() == &source; };
  // A source stopped and played again before the next sweep is still listed; a second entry would
  // advance it twice a frame.
  if (std::find_if(active_.begin(), active_.end(), same) == active_.end()) active_.emplace_back(&source);
  Notify(AudioChange::Played, &source);
}

void Audio::SetPaused(bool paused) { Change(paused_, paused); }

void Audio::SetHeld(bool held) { Change(held_, held); }

void Audio::Change(bool& flag, bool value) {
  // Compares the combined state: a hold set while the game is already paused sends nothing.
  const bool before = paused();
  flag = value;
  if (paused() != before) Notify(paused() ? AudioChange::GlobalPause : AudioChange::GlobalResume, nullptr);
}

void Audio::SetVolume(float volume) { volume_ = mathf::Clamp01(volume); }

std::vector<AudioSource*> Audio::PlayingSources() const {
  std::vector<AudioSource*> playing;
  for (const Ref<AudioSource>& ref : active_)
    if (AudioSource* s = ref.get(); s && s->playing_) playing.push_back(s);
  return playing;
}

void Audio::Notify(AudioChange change, AudioSource* source) {
  if (!observer_) return;
  AudioSignal signal{change, source, source ? source->clip : nullptr};
  try {
    observer_(signal);
  } catch (const std::exception& e) {
    Log::Exception(std::string("audio observer: ") + e.what());
  }
}

}  // namespace platform
