/*
 * Plays short scripts through the headless runner over a small content folder and checks the exit
 * status and the printed text. Scripts press buttons and open addresses through call steps, then
 * ask what was recorded. A behaviour on the Main object counts frames, and the scripts read that
 * count back to tell which steps advance the game. A run returns 0 when its checks hold and 1 when
 * one fails.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/core/world.h"
#include "platform/core/fields.h"
#include "platform/engine/behaviour.h"
#include "runner_fixture.h"

namespace {

using ::testing::HasSubstr;

// Counts its frames, so a script can see whether a step ran one.
class FrameCounter : public platform::Behaviour {
  KB_COMPONENT(FrameCounter)
 public:
  int frames = 0;
  void Touch() {}
  void OnFrame() override { ++frames; }
};

// The names given here are what a script writes after the #, as in /Main#FrameCounter.frames.
void FrameCounter::Describe(platform::TypeBuilder<FrameCounter>& t) {
  t.Readable("frames", &FrameCounter::frames);
  t.Message("Touch", &FrameCounter::Touch);
}

struct OpenedAndQuitSteps : runner_testing::RunnerTest {
  void SetUp() override {
    // The type is registered before a run loads hub, whose JSON names FrameCounter.
    platform::RegisterType<FrameCounter>();
    WriteContent(R"({ "scenes": ["hub", "garage"] })",
                 {{"hub", R"({ "objects": [
      { "name": "Main", "components": [ { "type": "Utils" }, { "type": "FrameCounter" },
        { "type": "MainMenuController", "garageLevel": "garage" } ] } ] })"},
                  {"garage", R"({ "objects": [ { "name": "Garage" } ] })"}});
  }
  // Loading hub runs one frame, so the count stands at 1 when the script's own steps begin.
  int Run(const std::string& script) { return RunnerTest::Run("scene hub\n" + script); }
};

TEST_F(OpenedAndQuitSteps, AddressesHandedToTheOpenerAreRecordedNotLaunched) {
  // The first check holds because nothing has been opened yet. The file address leaves no record,
  // so passwd is not found.
  EXPECT_EQ(Run("expect notopened \"example\"\n"
                "call /Main#Utils.OpenUrl \"https://example.org/kerbside?from=menu\"\n"
                "call /Main#Utils.OpenUrl \"file:///etc/passwd\"\n"
                "expect opened \"example.org/kerbside\"\n"
                "expect opened \"from=menu\"\n"
                "expect notopened \"passwd\"\n"
                "expect notopened \"example.com\"\n"),
            0)
      << out.str() << err.str();
}

TEST_F(OpenedAndQuitSteps, AFailedOpenedCheckShowsTheAddressesSeen) {
  struct Case {
    const char* script;
    const char* seen;
  };
  const Case cases[] = {
      {"expect opened \"vk.com\"\n", "failed, seen no address opened"},
      {"call /Main#Utils.OpenUrl \"https://a.example/1\"\ncall /Main#Utils.OpenUrl \"https://b.example/2\"\n"
       "expect notopened \"example\"\n",
       "failed, seen \"https://a.example/1\", \"https://b.example/2\""},
  };
  for (const Case& c : cases) {
    // The stream keeps the text of earlier runs, which could satisfy a later match.
    out.str("");
    EXPECT_EQ(Run(c.script), 1) << c.script;
    EXPECT_THAT(out.str(), HasSubstr(c.seen)) << c.script;
  }
}

TEST_F(OpenedAndQuitSteps, AQuitRequestIsRecordedAndTheScriptGoesOn) {
  // One frame from loading the scene and three from the frames step make 4, so frames still run
  // after the request.
  EXPECT_EQ(Run("expect noquit\n"
                "call /Main#MainMenuController.OnBtnExitOk\n"
                "expect quit\n"
                "frames 3\n"
                "expect field /Main#FrameCounter.frames == 4\n"
                "expect quit\n"),
            0)
      << out.str() << err.str();
  out.str("");
  EXPECT_EQ(Run("expect quit\n"), 1);
  EXPECT_THAT(out.str(), HasSubstr("failed, seen no request to quit"));
  out.str("");
  EXPECT_EQ(Run("call /Main#MainMenuController.OnBtnExitOk\nexpect noquit\n"), 1);
  EXPECT_THAT(out.str(), HasSubstr("failed, seen the game asked to quit"));
}

TEST_F(OpenedAndQuitSteps, ACallRunsNoFrame) {
  // The garage button changes the scene only once a frame runs, so hub is still current after the
  // call.
  EXPECT_EQ(Run("expect field /Main#FrameCounter.frames == 1\n"
                "call /Main#FrameCounter.Touch\n"
                "call /Main#MainMenuController.OnBtnGarage\n"
                "expect field /Main#FrameCounter.frames == 1\n"
                "expect scene hub\n"
                "frames 1\n"
                "expect scene garage\n"),
            0)
      << out.str() << err.str();
}

}  // namespace
