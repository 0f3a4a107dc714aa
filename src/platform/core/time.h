#pragma once
// Frame time. The world advances it once a frame from an explicit real frame
// time, so a run driven with a fixed frame time is deterministic.
// - Scaled frame time = min(real frame time, maximumDeltaTime) * timeScale.
// - Real time since start adds up the real frame times as given. A frame time
//   that is negative or not finite counts as 0.
// - The time scale stays within [0, kMaxTimeScale]: a larger one is taken as
//   the largest, a negative one as 0, and one that is not a number or
//   infinite as 1, so no caller can make the clock run backwards or a frame
//   endless.
// - The game freezes with a time scale of 1e-9, never 0, so nothing divides by
//   zero and scaled waits practically stand still.
// - Something outside the game that covers it (a full-screen advert) holds
//   the time: while held the scale reads and works as the freeze, 1e-9, and
//   the scale the game sets meanwhile is kept for when the hold ends, so a
//   game that was frozen stays frozen and one that ran runs on.
// - Physics steps at a fixed 0.02 s of scaled time; inside a physics step
//   deltaTime() is that fixed step. A frame runs at most kMaxPhysicsSteps of
//   them and drops the scaled time beyond, as phone engines do: physics falls
//   behind the clock rather than a slow or hugely scaled frame taking longer
//   and longer to catch up.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

class Time {
 public:
  static constexpr float kMaxTimeScale = 100;
  static constexpr int kMaxPhysicsSteps = 8;
  static constexpr float kHeldTimeScale = 1e-9f;

  float timeScale() const { return held_ ? kHeldTimeScale : timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = std::isfinite(scale) ? std::clamp(scale, 0.0f, kMaxTimeScale) : 1; }

  void SetHeld(bool held) { held_ = held; }
  bool held() const { return held_; }

  float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }
  double realtimeSinceStartup() const { return realtime_; }
  double timeSinceLevelLoad() const { return time_ - levelLoadTime_; }
  uint64_t frameCount() const { return frameCount_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  bool inPhysicsStep() const { return inPhysicsStep_; }

 private:
  friend class World;
  float timeScale_ = 1;
  bool held_ = false;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double realtime_ = 0;
  double levelLoadTime_ = 0;
  uint64_t frameCount_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float maximumDeltaTime_ = 0.333f;
  double physicsAccumulator_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace platform
