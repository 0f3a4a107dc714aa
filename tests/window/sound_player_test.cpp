// What the window lets the player hear of the engine's sound sources, with
// the bundled sound files. No output device is opened here (the driver
// asked for does not exist), so the mix is pulled by the test itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/data/assets.h"
#include "window/sound_player.h"

namespace {

using Names = std::vector<std::string>;

const std::filesystem::path kSounds = std::filesystem::path(KB_SOURCE_DIR) / "content" / "audio";

// Keeps SDL from opening a real device for one test.
class NoAudioDevice {
 public:
  // Copied into a string before setenv, which may invalidate the pointer getenv returned. The
  // final 1 overwrites a driver already named in the environment.
  NoAudioDevice() {
    if (const char* value = std::getenv(kVariable)) saved_ = value;
    setenv(kVariable, "kerbside-test-none", 1);
  }
  // An empty saved_ means the variable was not set at all, so it is removed again rather than left
  // behind as an empty string.
  ~NoAudioDevice() {
    if (saved_) setenv(kVariable, saved_->c_str(), 1);
    else unsetenv(kVariable);
  }

 private:
  static constexpr const char* kVariable = "SDL_AUDIODRIVER";
  std::optional<std::string> saved_;
};

class SoundPlayerTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60;

  // The object and its clip share one name, so the lists from Sounding() can be compared with it.
  // The length is what the engine is told, separately from the sound file.
  platform::AudioSource* Source(const std::string& clip, float length, bool loop) {
    auto* source = engine.CreateObject(clip)->AddComponent<platform::AudioSource>();
    source->clip = &engine.assets().DeclareClip(clip, length);
    source->loop = loop;
    return source;
  }
  // Moves engine time on by n/60 s without pulling the mix; Loudest() pulls the mix without
  // running a frame. Tests use the two apart to tell which of them ends a sound.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      player.Follow(engine);
      engine.Frame(kDt);
    }
  }
  // The loudest sample of the next tenth of a second.
  float Loudest() {
    // Samples for a tenth of a second, counted over all channels: a rate of 48000 with two
    // channels would give 9600.
    std::vector<float> out(static_cast<size_t>(window::SoundPlayer::kRate / 10 * window::SoundPlayer::kChannels));
    player.Mix(out);
    float loudest = 0;
    for (float sample : out) loudest = std::max(loudest, std::fabs(sample));
    return loudest;
  }

  // Members are built in this order and destroyed in reverse, so the driver variable is already
  // changed when the player is built and is restored only after the player and the engine are
  // gone.
  NoAudioDevice noDevice;
  platform::Engine engine;
  window::SoundPlayer player{kSounds};
};

TEST_F(SoundPlayerTest, ALoopingHornSoundsFromPlayToStop) {
  platform::AudioSource* horn = Source("horn", 1.5f, true);
  Frames(1);
  EXPECT_FALSE(player.audible());
  EXPECT_TRUE(player.Sounding().empty());
  EXPECT_EQ(Loudest(), 0);

  horn->Play();
  EXPECT_EQ(player.Sounding(), Names{"horn"});
  EXPECT_GT(Loudest(), 0.3f);
  // Well past its file's length it goes on, looping.
  for (int i = 0; i < 20; ++i) Loudest();
  // 180 frames are 3 s, twice the declared 1.5 s, after the calls above pulled 2 s of mix. The
  // loop has to last on both clocks.
  Frames(180);
  EXPECT_EQ(player.Sounding(), Names{"horn"});
  EXPECT_GT(Loudest(), 0.3f);

  horn->Stop();
  EXPECT_TRUE(player.Sounding().empty());
  // Exactly zero with no frame run since Stop(), so not even a fading tail is accepted.
  EXPECT_EQ(Loudest(), 0);
}

TEST_F(SoundPlayerTest, AOneShotEndsWhereTheEngineEndsIt) {
  platform::AudioSource* beep = Source("beep", 0.4f, false);
  Frames(1);
  beep->Play();
  EXPECT_EQ(player.Sounding(), Names{"beep"});
  // 30 frames are 0.5 s, past the declared 0.4 s. No mix has been pulled yet, so only the engine's
  // clock can have ended the beep.
  Frames(30);
  EXPECT_FALSE(beep->isPlaying());
  EXPECT_TRUE(player.Sounding().empty());
  // Played again, it sounds from its beginning, and ends with its file.
  beep->Play();
  EXPECT_GT(Loudest(), 0.1f);
  // With the call above this makes 0.5 s of mix and no frames, so here the end comes from the mix
  // running out of the file.
  for (int i = 0; i < 4; ++i) Loudest();
  EXPECT_TRUE(player.Sounding().empty());
}

TEST_F(SoundPlayerTest, TheGlobalPauseHoldsEverySoundAndSoundsStartedMeanwhileWait) {
  platform::AudioSource* horn = Source("horn", 1.5f, true);
  platform::AudioSource* coin = Source("coin_bay", 0.4f, false);
  Frames(1);
  horn->Play();
  engine.audio().SetPaused(true);
  coin->Play();
  // One second, longer than the coin's 0.4 s. If paused time counted, the coin would be missing
  // from the list after the pause.
  Frames(60);
  EXPECT_TRUE(player.Sounding().empty());
  EXPECT_EQ(Loudest(), 0);
  engine.audio().SetPaused(false);
  EXPECT_EQ(player.Sounding(), (Names{"horn", "coin_bay"}));
  EXPECT_GT(Loudest(), 0.3f);
}

TEST_F(SoundPlayerTest, ASourcePausedAloneIsHeldAndGoesOnWhenResumed) {
  platform::AudioSource* horn = Source("horn", 1.5f, true);
  Frames(1);
  horn->Play();
  horn->Pause();
  EXPECT_TRUE(player.Sounding().empty());
  horn->UnPause();
  EXPECT_EQ(player.Sounding(), Names{"horn"});
}

TEST_F(SoundPlayerTest, AClipWithoutASoundFileIsSilent) {
  platform::AudioSource* unheard = Source("no_such_sound", 1, true);
  Frames(1);
  unheard->Play();
  // The engine plays by the declared clip alone, so the source counts as playing although the
  // player has nothing to sound.
  EXPECT_TRUE(unheard->isPlaying());
  EXPECT_TRUE(player.Sounding().empty());
  EXPECT_EQ(Loudest(), 0);
}

TEST_F(SoundPlayerTest, SourcesAlreadyPlayingAreHeardOnceFollowedAndTheVolumeScalesTheMix) {
  platform::AudioSource* horn = Source("horn", 1.5f, true);
  // A frame without Follow(), unlike Frames(), so the horn starts before the player has followed
  // this engine.
  engine.Frame(kDt);
  horn->Play();
  engine.audio().SetVolume(0);
  Frames(1);
  // Sounding() still lists a source at volume 0; only the mixed samples are scaled.
  EXPECT_EQ(player.Sounding(), Names{"horn"});
  EXPECT_EQ(Loudest(), 0);
  engine.audio().SetVolume(1);
  Frames(1);
  EXPECT_GT(Loudest(), 0.3f);
}

}  // namespace
