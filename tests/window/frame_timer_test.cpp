// The frame times a person's play gives the engine.

#include <gtest/gtest.h>

#include <vector>

#include "window/frame_timer.h"

namespace {

constexpr double kPeriod = 1.0 / 60;  // given as 0.016667

TEST(FrameTimer, FramesOnVsyncLastOnePeriodAndTheRestIsOwed) {
  // One given time is expected for each measured time, in order. In the paid back case the first
  // frame leaves 0.000833 owed, and 0.0175 + 0.000833 makes the 0.018333 of the second.
  struct Case {
    const char* what;
    std::vector<double> measured;
    std::vector<double> given;
  };
  for (const Case& c : {
           Case{"a steady display", {0.016667, 0.0166, 0.01673}, {0.016667, 0.016667, 0.016667}},
           // 0.833 ms late each: once what is owed is past the snap, it is given.
           Case{"the noise is paid back", {0.0175, 0.0175, 0.0175}, {0.016667, 0.018333, 0.016667}},
           Case{"a dropped frame is two periods", {0.033334}, {0.033334}},
           Case{"rounded to the microsecond", {0.0254321}, {0.025432}},
           Case{"never nothing", {0.0}, {0.000001}},
           Case{"a machine asleep is not made up", {30.0, 0.016667}, {1.0, 0.016667}},
       }) {
    // A new timer for each case, because the time owed carries over from one call to the next.
    window::FrameTimer timer(kPeriod);
    std::vector<double> given;
    for (double measured : c.measured) given.push_back(timer.Give(measured));
    ASSERT_EQ(given.size(), c.given.size());
    for (size_t i = 0; i < given.size(); ++i) EXPECT_DOUBLE_EQ(given[i], c.given[i]) << c.what << ", frame " << i;
  }
}

TEST(FrameTimer, GivenTimesReadBackFromSixDecimals) {
  for (double t : {0.016667, 0.02, 0.033334, 0.000001, 1.0})
    EXPECT_EQ(window::FrameTimer::Rounded(t), std::stod(std::to_string(t))) << t;
}

}  // namespace
