#pragma once
// Frame time. The engine advances it once a frame from an explicit real frame
// time, so a run driven with a fixed frame time is deterministic.
// - Scaled frame time = min(real frame time, maximumDeltaTime) * timeScale.
// - Real time since start adds up the real frame times as given.
// - The game freezes with a time scale of 1e-9, never 0, so nothing divides by
//   zero and scaled waits practically stand still.
// - Physics steps at a fixed 0.02 s of scaled time; inside a physics step
//   deltaTime() is that fixed step.

#include <cstdint>

namespace platform {

class Time {
 public:
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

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
  friend class Engine;
  float timeScale_ = 1;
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
