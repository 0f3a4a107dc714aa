#pragma once
// Sound playback as game logic sees it. Nothing is heard here: a source keeps
// its position in its clip, and an observer (the desktop front end, tests)
// is told when sounds start, stop, pause and resume.
//
// - Playback runs on real frame time: a sound goes on while the game's time
//   scale is near zero.
// - A non-looping source stops once its clip's length has played; a looping
//   one wraps around.
// - Play() starts the clip from its beginning; on a source that is not
//   enabled and active, or has no clip, it does nothing.
// - Pause() holds one source (isPlaying false); UnPause() goes on from there.
// - The global pause holds every source without changing isPlaying, and
//   sources started during it wait for its end.
// - Something outside the game that covers it (a full-screen advert) holds
//   the sound as the global pause does; paused() reads true while either
//   holds, and the game's own pause set meanwhile is kept for when the hold
//   ends. The observer hears GlobalPause and GlobalResume when what paused()
//   reads changes.
// - playOnAwake starts the source each time it is enabled; a source that is
//   disabled or switched off stops.

#include <functional>
#include <vector>

#include "platform/data/assets.h"
#include "platform/core/component.h"
#include "platform/core/type.h"

namespace platform {

class World;

class AudioSource : public Component {
  KB_COMPONENT(AudioSource)
 public:
  const AudioClip* clip = nullptr;
  bool loop = false;
  bool playOnAwake = false;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const { return playing_ && !paused_; }
  // Seconds into the clip.
  float time() const { return static_cast<float>(position_); }

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class Audio;
  // Moves the position on by dt; false when a non-looping clip has ended.
  bool Advance(double dt);

  bool playing_ = false;
  bool paused_ = false;
  double position_ = 0;
};

enum class AudioChange { Played, Stopped, Paused, Resumed, Finished, GlobalPause, GlobalResume };

// Global changes (GlobalPause, GlobalResume) come without a source.
struct AudioSignal {
  AudioChange change;
  AudioSource* source = nullptr;
  const AudioClip* clip = nullptr;
};

class Audio {
 public:
  using Observer = std::function<void(const AudioSignal&)>;

  explicit Audio(World& world) : world_(world) {}

  // Called by the engine once a frame with the real frame time.
  void Advance(double realDt);

  void SetPaused(bool paused);
  bool paused() const { return paused_ || held_; }
  void SetHeld(bool held);
  // Overall loudness in [0, 1], for the observer; playback is unaffected.
  void SetVolume(float volume);
  float volume() const { return volume_; }

  // One observer; setting another replaces it, an empty one removes it.
  void SetObserver(Observer observer) { observer_ = std::move(observer); }
  bool observed() const { return static_cast<bool>(observer_); }

  // Sources that are playing (or held by a pause), in the order they started.
  std::vector<AudioSource*> PlayingSources() const;

  World& world() const { return world_; }

 private:
  friend class AudioSource;
  void Started(AudioSource& source);
  void Notify(AudioChange change, AudioSource* source);

  World& world_;
  void Change(bool& flag, bool value);

  bool paused_ = false;
  bool held_ = false;
  float volume_ = 1;
  std::vector<Ref<AudioSource>> active_;
  Observer observer_;
};

}  // namespace platform
