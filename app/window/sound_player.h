#pragma once
// What the game plays, heard through SDL2's audio: every sound source the
// engine plays whose clip has a sound file, content/audio/NAME.wav, mixed
// into one output (44.1 kHz stereo).
// - A source sounds from its Play to its Stop or its end as the engine
//   counts it (the clip's declared length); one whose loop flag was on at
//   Play repeats its file. Played again, it starts again from the beginning.
//   Paused and resumed with it.
// - The engine's global pause holds every sound where it is, sources
//   started meanwhile included; its end lets them go on.
// - The engine's volume scales the mix.
// - A clip without a file is silent; each file is looked for once. A file
//   SDL cannot read is silent too, and that is said once. A file that is not
//   a regular file, or larger than platform::kSoundLimit, throws
//   platform::FileRefused.
// - Without an audio device (a machine without sound, Xvfb) everything is
//   silent, and that is said once; the sources are still followed, so what
//   would sound can be asked.
// Follow(engine) once a frame, on the window's thread: it listens to that
// engine's audio (again after the engine changed), picking up the sources
// already playing. An engine followed must go before the player does: it
// keeps calling the player as its sources change.

#include <SDL_audio.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {
class AudioSource;
class Engine;
struct AudioSignal;
}  // namespace platform

namespace window {

class SoundPlayer {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;

  explicit SoundPlayer(std::filesystem::path soundFolder);
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  void Follow(platform::Engine& engine);

  // True when an output device is open.
  bool audible() const { return device_ != 0; }
  // The clips that sound now, in the order they started: not paused, and
  // not held by the global pause.
  std::vector<std::string> Sounding() const;
  // Mixes the next samples (interleaved stereo) into `out`, as the device
  // asks for them.
  void Mix(std::span<float> out);

 private:
  // A clip's samples, converted to the output's format.
  struct Sound {
    std::string name;
    std::vector<float> samples;
  };
  struct Voice {
    const platform::AudioSource* source;  // only compared: never read here
    std::shared_ptr<const Sound> sound;
    size_t next = 0;  // index into the samples
    bool loop = false;
    bool paused = false;
  };

  static void DeviceCallback(void* self, Uint8* stream, int length);
  void MixLocked(std::span<float> out);
  void Hear(const platform::AudioSignal& signal);
  void Start(const platform::AudioSource& source, double secondsIn, bool paused);
  void Remove(const platform::AudioSource* source);
  void SetPaused(const platform::AudioSource* source, bool paused);
  Voice* Find(const platform::AudioSource* source);
  std::shared_ptr<const Sound> SoundFor(const std::string& clip);
  std::shared_ptr<const Sound> Load(const std::string& clip) const;
  // Voices are changed under the device's lock, so the mix never sees half a change.
  void Lock() const;
  void Unlock() const;

  std::filesystem::path folder_;
  SDL_AudioDeviceID device_ = 0;
  const platform::Engine* followed_ = nullptr;
  std::map<std::string, std::shared_ptr<const Sound>> sounds_;  // none for a clip without a file
  std::vector<Voice> voices_;
  bool held_ = false;  // the global pause
  std::atomic<float> volume_{1};
};

}  // namespace window
