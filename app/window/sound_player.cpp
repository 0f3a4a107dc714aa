/*
 * Plays through an SDL device what the engine's audio reports. Signals from the engine add,
 * remove, pause and resume voices, one for each source, while SDL's callback mixes those voices on
 * a thread of its own; the device's lock guards the list of voices and the global pause between
 * the two. Clips are converted on first use to the device's rate, channels and float samples, so
 * that mixing is plain addition. Without a device the voices are still kept, and the locking does
 * nothing.
 */
#include "window/sound_player.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

#include "platform/audio/audio.h"
#include "platform/data/bounded_file.h"
#include "platform/engine/engine.h"

namespace window {
namespace {

constexpr Uint16 kDeviceSamples = 1024;  // per channel and callback: about 23 ms

// Once a run: every window of it would say the same.
void SayNoSound() {
  static bool said = false;
  if (said) return;
  said = true;
  std::cerr << "kerbside: no sound (" << SDL_GetError() << ")\n";
}

}  // namespace

SoundPlayer::SoundPlayer(std::filesystem::path soundFolder) : folder_(std::move(soundFolder)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SayNoSound();
    return;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = kChannels;
  wanted.samples = kDeviceSamples;
  wanted.callback = &SoundPlayer::DeviceCallback;
  wanted.userdata = this;
  // No changes allowed: SDL converts to the device's own format itself.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    SayNoSound();
    // Given back here because the destructor returns early when there is no device.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // SDL opens a device paused. The callback starts only now, when device_ is set and the locking
  // works.
  SDL_PauseAudioDevice(device_, 0);
}

SoundPlayer::~SoundPlayer() {
  if (device_ == 0) return;
  // Closing ends the callback before the members it reads are destroyed.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// ---- following the engine --------------------------------------------------------

void SoundPlayer::Follow(platform::Engine& engine) {
  platform::Audio& audio = engine.audio();
  // Taken on each call, even for an engine already followed, since no signal handled here carries
  // the volume.
  volume_ = audio.volume();
  // A new engine may lie at the address of the old one. The pointer would then match, but its
  // audio has no observer yet.
  if (&engine == followed_ && audio.observed()) return;
  followed_ = &engine;
  audio.SetObserver([this](const platform::AudioSignal& signal) { Hear(signal); });
  Lock();
  // These voices belong to the sources of the engine followed before, whose signals no longer
  // matter here.
  voices_.clear();
  held_ = audio.paused();
  Unlock();
  // Sources that started before the observer was set sent it no signal, so they join at their
  // present time. One that is listed but not playing is taken as paused.
  for (platform::AudioSource* source : audio.PlayingSources()) Start(*source, source->time(), !source->isPlaying());
}

void SoundPlayer::Hear(const platform::AudioSignal& signal) {
  using platform::AudioChange;
  switch (signal.change) {
    case AudioChange::Played: return Start(*signal.source, 0, false);
    case AudioChange::Stopped:
    case AudioChange::Finished: return Remove(signal.source);
    case AudioChange::Paused: return SetPaused(signal.source, true);
    case AudioChange::Resumed: return SetPaused(signal.source, false);
    case AudioChange::GlobalPause:
    case AudioChange::GlobalResume:
      Lock();
      held_ = signal.change == AudioChange::GlobalPause;
      Unlock();
      return;
  }
}

void SoundPlayer::Start(const platform::AudioSource& source, double secondsIn, bool paused) {
  // A first use reads and converts a file, so it is done before the lock is taken; otherwise the
  // callback would have to wait for it.
  std::shared_ptr<const Sound> sound = source.clip ? SoundFor(source.clip->name) : nullptr;
  // A source without a usable sound must also lose its earlier voice, or the former clip would go
  // on.
  if (!sound) return Remove(&source);
  const size_t frames = sound->samples.size() / kChannels;
  size_t frame = static_cast<size_t>(std::max(0.0, secondsIn) * kRate);
  // A loop that is 2.5 s into a sound of 1 s goes on at 0.5 s. An empty sound is left out, as the
  // remainder by zero is undefined.
  if (source.loop && frames > 0) frame %= frames;
  // The position counts single samples, not frames, so the multiplication keeps it on the first
  // channel. A sound that is already over starts at its end, and the next mix that is not held
  // drops it.
  Voice voice{&source, std::move(sound), std::min(frame, frames) * kChannels, source.loop, paused};
  Lock();
  // A source that is started again replaces its voice, so it is never heard twice at once.
  if (Voice* playing = Find(&source)) *playing = std::move(voice);
  else voices_.push_back(std::move(voice));
  Unlock();
}

void SoundPlayer::Remove(const platform::AudioSource* source) {
  Lock();
  std::erase_if(voices_, [source](const Voice& v) { return v.source == source; });
  Unlock();
}

void SoundPlayer::SetPaused(const platform::AudioSource* source, bool paused) {
  Lock();
  if (Voice* voice = Find(source)) voice->paused = paused;
  Unlock();
}

// Call it with the lock held, and use the pointer only until the lock is released: a change to the
// list can move the voices.
SoundPlayer::Voice* SoundPlayer::Find(const platform::AudioSource* source) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [source](const Voice& v) { return v.source == source; });
  return it == voices_.end() ? nullptr : &*it;
}

std::vector<std::string> SoundPlayer::Sounding() const {
  std::vector<std::string> names;
  Lock();
  if (!held_)
    for (const Voice& voice : voices_)
      if (!voice.paused) names.push_back(voice.sound->name);
  Unlock();
  return names;
}

// ---- sound files ----------------------------------------------------------------

std::shared_ptr<const SoundPlayer::Sound> SoundPlayer::SoundFor(const std::string& clip) {
  auto known = sounds_.find(clip);
  // A null result is kept too, so a missing or broken file is not tried again at each start.
  if (known == sounds_.end()) known = sounds_.emplace(clip, Load(clip)).first;
  return known->second;
}

std::shared_ptr<const SoundPlayer::Sound> SoundPlayer::Load(const std::string& clip) const {
  const std::filesystem::path file = folder_ / (clip + ".wav");
  std::error_code missing;
  // A clip without a file is silent and gives no message, unlike a file that cannot be read.
  if (!std::filesystem::exists(file, missing)) return nullptr;
  const std::string wav = platform::ReadBoundedFile(file, platform::kSoundLimit, file.string());
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &spec, &data, &length)) {
    std::cerr << "kerbside: cannot read the sound " << file.string() << " (" << SDL_GetError() << ")\n";
    return nullptr;
  }
  SDL_AudioCVT convert;
  if (SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, kChannels, kRate) < 0) {
    std::cerr << "kerbside: cannot convert the sound " << file.string() << " (" << SDL_GetError() << ")\n";
    SDL_FreeWAV(data);
    return nullptr;
  }
  // SDL converts in place, and the data can grow on the way: 16-bit samples double in size as
  // floats. len_mult is the room needed for the largest stage.
  std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, convert.len_mult)));
  std::memcpy(buffer.data(), data, length);
  SDL_FreeWAV(data);
  convert.buf = buffer.data();
  convert.len = static_cast<int>(length);
  if (convert.needed) SDL_ConvertAudio(&convert);
  // len_cvt is the true length after converting, often less than the buffer; it is only filled in
  // when a conversion ran.
  const size_t bytes = convert.needed ? static_cast<size_t>(convert.len_cvt) : length;
  auto sound = std::make_shared<Sound>();
  sound->name = clip;
  // Whole frames only, so that a loop wraps on a frame.
  sound->samples.resize(bytes / sizeof(float) / kChannels * kChannels);
  std::memcpy(sound->samples.data(), buffer.data(), sound->samples.size() * sizeof(float));
  return sound;
}

// ---- the mix --------------------------------------------------------------------

// SDL holds the device's lock while it asks for samples.
void SoundPlayer::DeviceCallback(void* self, Uint8* stream, int length) {
  static_cast<SoundPlayer*>(self)->MixLocked(
      std::span<float>(reinterpret_cast<float*>(stream), static_cast<size_t>(length) / sizeof(float)));
}

void SoundPlayer::Mix(std::span<float> out) {
  Lock();
  MixLocked(out);
  Unlock();
}

void SoundPlayer::MixLocked(std::span<float> out) {
  // Silence has to be written out before any return, since the voices are added to what the buffer
  // holds.
  std::fill(out.begin(), out.end(), 0.0f);
  if (held_) return;
  const float volume = volume_;
  for (Voice& voice : voices_) {
    if (voice.paused) continue;
    const std::vector<float>& samples = voice.sound->samples;
    for (float& sample : out) {
      // The wrap is tested at each sample, so a loop shorter than the buffer repeats within it. A
      // sound that ends leaves the rest of the buffer to the other voices, and an empty loop stops
      // here instead of reading past its end.
      if (voice.next >= samples.size()) {
        if (!voice.loop || samples.empty()) break;
        voice.next = 0;
      }
      sample += samples[voice.next++] * volume;
    }
  }
  // Done after the loop, as erasing inside it would invalidate the iteration.
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.next >= v.sound->samples.size(); });
  // Limited only once all voices are added: 0.8 + 0.7 - 0.9 gives 0.6, while limiting after each
  // voice would give 0.1.
  for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
}

void SoundPlayer::Lock() const {
  // Without a device there is no callback thread to keep out.
  if (device_ != 0) SDL_LockAudioDevice(device_);
}

void SoundPlayer::Unlock() const {
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

}  // namespace window
