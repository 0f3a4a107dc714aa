/*
 * Turns steady-clock readings into frame times: Next measures the gap since its previous call and
 * Give settles it against the debt carried from earlier frames.
 */
#include "window/frame_timer.h"

#include <algorithm>
#include <cmath>

namespace window {

FrameTimer::FrameTimer(double periodSeconds) : period_(Rounded(periodSeconds)), last_(Clock::now()) {}

double FrameTimer::Next() {
  const Clock::time_point now = Clock::now();
  const double measured = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return Give(measured);
}

double FrameTimer::Give(double measuredSeconds) {
  const double due = measuredSeconds + owed_;
  // With a period of 0.016667, three measured frames of 0.017 each give the period while owed_
  // grows to 0.000999; the fourth is due 0.017999, too far off to snap, and is given in full,
  // which clears the debt.
  const double snapped = std::fabs(due - period_) <= kSnapSeconds ? period_ : due;
  const double rounded = Rounded(snapped);
  const double given = std::clamp(rounded, kShortest, kLongest);
  // What snapping and rounding moved is owed; what the range cuts off is dropped.
  owed_ = given == rounded ? std::clamp(due - given, -kSnapSeconds, kSnapSeconds) : 0;
  return given;
}

double FrameTimer::Rounded(double seconds) { return std::round(seconds * 1e6) / 1e6; }

}  // namespace window
