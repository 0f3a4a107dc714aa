#pragma once
// When to try a failed advert load again: the first failure waits `base`
// seconds, each failure after it twice as long as the one before, at most
// `max`; a load that succeeds starts the count again. At most one try waits
// at a time: a failure while one is waiting (a load that a show request
// asked for) schedules none, the waiting try covers it.
//
// Main thread only; the seconds are real time, so the wait also runs while
// the game is frozen.

#include <optional>

namespace game {

class LoadRetry {
 public:
  LoadRetry(float baseSeconds, float maxSeconds);

  // A load failed: the wait before its next try, or none when a try is
  // already waiting.
  std::optional<float> Failed();
  // The waiting try starts its load now.
  void TryStarted() { waiting_ = false; }
  // A load succeeded.
  void Succeeded();

  bool waiting() const { return waiting_; }
  // The wait the next failure gets.
  float nextWait() const { return next_; }

 private:
  float base_;
  float max_;
  float next_;
  bool waiting_ = false;
};

}  // namespace game
