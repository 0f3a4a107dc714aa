// The steps a recording is written in: keys pressed and released without a
// frame, the game's UTC clock set, the frame time changed; and the UTC times
// `clock at` reads and a recording writes.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "headless.h"
#include "platform/services/clock.h"
#include "scenario.h"
#include "runner_fixture.h"
#include "platform/engine/engine.h"

namespace {

using namespace std::chrono_literals;

// The runner's host, telling what reaches it in order: keys, and each frame
// with its time and the clock the frame saw.
class ToldHost : public runner::ScenarioHost {
 public:
  // Keys and frames share one list so that their order relative to each other can be compared.
  std::vector<std::string> told;

  // The real frame runs first, so the time noted is the clock after this frame's dt was added.
  // to_string gives six decimals and substr cuts without rounding: 0.016667 is told as 0.0166.
  void Frame(platform::Engine& engine, double dt) override {
    runner::ScenarioHost::Frame(engine, dt);
    told.push_back("frame " + std::to_string(dt).substr(0, 6) + " at " +
                   runner::FormatUtcTime(platform::Clock::UtcNow()));
  }
  void Key(platform::Engine& engine, const std::string& name, bool down) override {
    runner::ScenarioHost::Key(engine, name, down);
    told.push_back((down ? "down " : "up ") + name);
  }
};

struct RecordingSteps : runner_testing::RunnerTest {
  // A scene without objects is enough, since only the host's calls are watched.
  void SetUp() override { WriteContent(R"({ "scenes": ["empty"] })", {{"empty", R"({ "objects": [] })"}}); }
};

TEST_F(RecordingSteps, KeysClockAndFrameTimesReachTheGameAsWritten) {
  ToldHost host;
  // The clock and dt steps come before the scene because loading it already runs a frame, which
  // must see both.
  ASSERT_EQ(Run("clock at 2026-12-24T18:00:00.250Z\n"
                "dt 0.5\n"
                "scene empty\n"
                "press W\n"
                "press \"Left Shift\"\n"
                "frames 1\n"
                "release W\n"
                "dt 0.016667\n"
                "frames 2\n"
                "clock at 2027-01-01T00:00:00Z\n"
                "frames 1\n",
                {}, &host),
            0)
      << out.str() << err.str();
  // The clock starts at .250 and gains dt with each frame: + 0.5 is .750, + 0.5 is 1.250, +
  // 0.016667 is 1.266667. Key entries stand between frames, showing that press and release run
  // none. The second clock step replaces the time, so the last frame ends at 0.016667 past the new
  // year.
  const std::vector<std::string> expected = {
      "frame 0.5000 at 2026-12-24T18:00:00.750Z",  // the scene's first frame
      "down W",
      "down Left Shift",
      "frame 0.5000 at 2026-12-24T18:00:01.250Z",
      "up W",
      "frame 0.0166 at 2026-12-24T18:00:01.266667Z",
      "frame 0.0166 at 2026-12-24T18:00:01.283334Z",
      "frame 0.0166 at 2027-01-01T00:00:00.016667Z",
  };
  EXPECT_EQ(host.told, expected);
}

TEST_F(RecordingSteps, MalformedStepsAreBadInput) {
  struct Case {
    const char* line;
    const char* problem;
  };
  // The dates include a month 13 and a 29 February in a year that is not a leap year. A space in
  // place of the T splits the time into two arguments, so the count is refused before the format.
  // Ten digits of fraction are too many, while nine are read in the test below.
  for (const Case& c : {
           Case{"dt 0", "S must be seconds above 0, at most 1"},
           Case{"dt 2", "S must be seconds above 0, at most 1"},
           Case{"dt \"0.5\"", "S must be seconds above 0, at most 1"},
           Case{"clock at 2026-13-01T00:00:00Z", "TIME must be a UTC time"},
           Case{"clock at 2026-02-29T00:00:00Z", "TIME must be a UTC time"},
           Case{"clock at 2026-12-24T18:00:00", "TIME must be a UTC time"},
           Case{"clock at 2026-12-24 18:00:00Z", "expects 1 argument"},
           Case{"clock at 2026-12-24T18:00:00.1234567890Z", "TIME must be a UTC time"},
           Case{"press", "expects 1 argument"},
           Case{"release W S", "expects 1 argument"},
           Case{"ads end failed", "expects watched or skipped"},
           Case{"web answer", "expects 1 argument"},
           Case{"web answer watched", "expects ok or fail"},
       }) {
    try {
      runner::Script::Parse(std::string(c.line) + "\n", "s.txt");
      ADD_FAILURE() << c.line << " was taken";
    } catch (const runner::BadInput& e) {
      // The message must repeat the whole line between its position and the problem, so the
      // position alone would not pass.
      EXPECT_NE(std::string(e.what()).find(std::string("s.txt:1: ") + c.line + ": " + c.problem), std::string::npos)
          << e.what();
    }
  }
}

TEST(UtcTime, ReadsWhatItWritesToTheMicrosecond) {
  using Time = std::chrono::system_clock::time_point;
  // Built from calendar parts and not from text, so the expected instant does not depend on the
  // parser under test.
  const Time christmas = std::chrono::sys_days{std::chrono::year{2026} / 12 / 24} + 18h;
  struct Case {
    Time instant;
    const char* written;
  };
  // The fraction is written with three digits when the instant is a whole millisecond and with six
  // otherwise: 1234567 us becomes 01.234567.
  for (const Case& c : {
           Case{christmas, "2026-12-24T18:00:00.000Z"},
           Case{christmas + 250ms, "2026-12-24T18:00:00.250Z"},
           Case{christmas + 1234567us, "2026-12-24T18:00:01.234567Z"},
           Case{Time{}, "1970-01-01T00:00:00.000Z"},
       }) {
    EXPECT_EQ(runner::FormatUtcTime(c.instant), c.written);
    EXPECT_EQ(runner::ParseUtcTime(c.written), c.instant) << c.written;
  }
  // The fraction may be left out, and its digits count from the point: .5 is 500 ms, not 5.
  EXPECT_EQ(runner::ParseUtcTime("2026-12-24T18:00:00Z"), christmas);
  EXPECT_EQ(runner::ParseUtcTime("2026-12-24T18:00:00.5Z"), christmas + 500ms);
  // Finer than the system clock counts (microseconds with libc++), a fraction is cut to it.
  EXPECT_EQ(runner::ParseUtcTime("2026-12-24T18:00:00.000000001Z"),
            std::chrono::time_point_cast<Time::duration>(christmas + 1ns));
  // Refused are a point without digits, hour 24, second 60, a small t, a signed year and an
  // instant before 1970.
  for (const char* wrong : {"", "2026-12-24T18:00:00.Z", "2026-12-24T24:00:00Z", "2026-12-24T18:00:60Z",
                            "2026-12-24t18:00:00Z", "+026-12-24T18:00:00Z", "1969-12-31T23:59:59Z"})
    EXPECT_FALSE(runner::ParseUtcTime(wrong)) << wrong;
}

}  // namespace
