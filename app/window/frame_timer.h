#pragma once
// The frame times a person's play gives the engine, measured on the steady
// clock from one frame to the next.
// - A frame that lasted the display's period, give or take kSnapSeconds,
//   counts as exactly one period: a frame shown on vsync lasts a period, and
//   what the clock measures beyond it is the scheduler's noise. What was
//   dropped or added is owed to the next frames, so the game's time keeps to
//   real time within kSnapSeconds.
// - Every time is rounded to the microsecond, so that a recording can write
//   it exactly, and held within [kShortest, kLongest]; time beyond the
//   longest frame (the machine was asleep) is not made up later.

#include <chrono>

namespace window {

class FrameTimer {
 public:
  static constexpr double kSnapSeconds = 0.001;
  static constexpr double kShortest = 1e-6;
  static constexpr double kLongest = 1;

  explicit FrameTimer(double periodSeconds);

  // The time of the frame about to run: the time since the last call (since
  // the timer was made, the first time), as given.
  double Next();
  // The same for a measured time: the rule itself.
  double Give(double measuredSeconds);

  // `seconds` rounded to the microsecond.
  static double Rounded(double seconds);

 private:
  using Clock = std::chrono::steady_clock;

  double period_;
  double owed_ = 0;  // real time measured but not yet given (or given ahead, when below 0)
  Clock::time_point last_;
};

}  // namespace window
