/*
 * Runs scripts through the runner to check the `web` step, which sets how requests are answered,
 * and the `money` step, which stores an amount. A probe component sends a request, waits for it in
 * a routine and keeps the answer in fields that the script reads back. The expectations sit in the
 * scripts themselves, so an exit code of 0 means they held, and 2 means the script was refused.
 * The probe's type has to be registered before a scene that names it loads.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/world.h"
#include "platform/core/fields.h"
#include "platform/data/prefs_store.h"
#include "platform/services/http.h"
#include "platform/engine/behaviour.h"
#include "runner_fixture.h"

namespace {

using ::testing::HasSubstr;

// Sends a request at its first frame (and on Ask) and waits for the answer
// in a routine, as the game's connection check does.
class WebProbe : public platform::Behaviour {
  KB_COMPONENT(WebProbe)
 public:
  // Port 1 of the loopback address, so a request that did go out would stay on this machine.
  std::string url = "http://127.0.0.1:1/generate_204";
  bool answered = false;
  // This and the -1 below match neither expected answer, so an expectation cannot pass on the
  // starting values.
  std::string error = "none yet";
  int status = -1;

  void Ask() { StartRoutine(AwaitAnswer()); }
  void OnFirstFrame() override { Ask(); }

 private:
  // Runs up to the `co_await`, then goes on in a later step of the engine once the request is
  // done. Until then `error` and `status` keep the previous answer; only `answered` is cleared at
  // the start.
  platform::Routine AwaitAnswer() {
    answered = false;
    auto request = platform::HttpRequest::Get(url);
    co_await platform::WaitForRequest(request);
    answered = true;
    error = request->Error();
    status = static_cast<int>(request->Status());
  }
};

// The strings are the names scripts use: `expect field` reads the readable ones and `call` reaches
// the message. Renaming one here breaks the scripts below.
void WebProbe::Describe(platform::TypeBuilder<WebProbe>& t) {
  t.Setting("url", &WebProbe::url);
  t.Readable("answered", &WebProbe::answered);
  t.Readable("error", &WebProbe::error);
  t.Readable("status", &WebProbe::status);
  t.Message("Ask", &WebProbe::Ask);
}

struct WebAndMoneySteps : runner_testing::RunnerTest {
  void SetUp() override {
    platform::RegisterType<WebProbe>();
    WriteContent(R"({ "scenes": ["probe"], "settings": { "moneyDigestSalt": "PrbSalt" } })",
                 {{"probe", R"({ "objects": [
      { "name": "Main", "components": [ { "type": "PlayerMoney" } ] },
      { "name": "Probe", "components": [ { "type": "WebProbe" } ] } ] })"}});
  }
};

TEST_F(WebAndMoneySteps, WebAnswersArriveByTheNextFrameWithoutTheNetwork) {
  struct Case {
    const char* step;
    const char* error;
    int status;
  };
  for (const Case& c : {Case{"web ok", "", 200}, Case{"web fail", "network error", 0}}) {
    // The `web` step stands before `scene` because the probe asks on its first frame. The error is
    // put in quotes so that an empty one is still a value to compare with.
    const std::string script = std::string(c.step) +
                               "\nscene probe\nframes 1\n"
                               "expect field /Probe#WebProbe.answered == true\n"
                               "expect field /Probe#WebProbe.error == \"" + c.error + "\"\n"
                               "expect field /Probe#WebProbe.status == " + std::to_string(c.status) + "\n";
    EXPECT_EQ(Run(script), 0) << c.step << "\n" << out.str() << err.str();
  }
}

TEST_F(WebAndMoneySteps, TheLatestWebStepHoldsForRequestsFromThenOn) {
  // The scene is loaded once; later requests come from `call`, each followed by a frame for the
  // answer to arrive. The error must go from empty to `network error` and back, so a stale answer
  // would fail one of the expectations.
  EXPECT_EQ(Run("web ok\nscene probe\nframes 1\n"
                "web fail\ncall /Probe#WebProbe.Ask\nframes 1\n"
                "expect field /Probe#WebProbe.error == \"network error\"\n"
                "web ok\ncall /Probe#WebProbe.Ask\nframes 1\n"
                "expect field /Probe#WebProbe.error == \"\"\n"),
            0)
      << out.str() << err.str();
}

TEST_F(WebAndMoneySteps, ARunEndsOnTheRealNetwork) {
  ASSERT_EQ(Run("web fail\nscene probe\nframes 1\n"), 0) << out.str() << err.str();
  // The answer mode is static and outlives the run, so a mode left on `web fail` would reach
  // whatever sends requests next in this process.
  EXPECT_EQ(platform::HttpRequest::answers(), platform::HttpAnswers::RealNetwork);
}

TEST_F(WebAndMoneySteps, StoredMoneyPassesTheGamesOwnDigestCheck) {
  // LoadMoney resets an amount whose digest does not match to 0.
  EXPECT_EQ(Run("scene probe\nmoney 700\nexpect pref money == 700\n"
                "call /Main#PlayerMoney.LoadMoney\nexpect field /Main#PlayerMoney.money == 700\n"
                "money -25\ncall /Main#PlayerMoney.LoadMoney\nexpect field /Main#PlayerMoney.money == -25\n"),
            0)
      << out.str() << err.str();
}

TEST_F(WebAndMoneySteps, MoneyBeforeTheFirstSceneIsThereWhenTheGivenSceneLoads) {
  // The second argument names the scene to load, so the script needs no `scene` step before it
  // reads the field.
  EXPECT_EQ(Run("money 500\nexpect field /Main#PlayerMoney.money == 500\n", "probe"), 0) << out.str() << err.str();
}

TEST_F(WebAndMoneySteps, AMalformedStepStopsTheRunBeforeAnythingIsStored) {
  struct Case {
    const char* step;
    const char* problem;
  };
  for (const Case& c : {Case{"web maybe", "unknown step"}, Case{"money 12.5", "N must be a whole number"}}) {
    err.str("");
    EXPECT_EQ(Run(std::string("money 300\nscene probe\n") + c.step + "\n"), 2) << c.step;
    EXPECT_THAT(err.str(), HasSubstr(std::string("script.txt:3: ") + c.step + ": " + c.problem));
    EXPECT_FALSE(platform::PrefsStore::Open(dir / "prefs.db")->Contains("money")) << c.step;
  }
}

}  // namespace
