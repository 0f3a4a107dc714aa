/*
 * Drives the ad SDK with a hand-moved clock and checks which listener callbacks come, when, in
 * what order and on which thread. A test makes a request, Step moves the clock and waits for
 * delivery, and Take hands over the recorded lines and empties the list, so an expectation sees
 * just what came since the last Take. Callbacks run on the SDK's worker while the test reads on
 * its own thread, so the listener guards its records with a mutex.
 */
#include "platform/ads/ad_sdk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace {

using platform::AdError;
using platform::AdSdk;
using platform::ShowCompletion;
using platform::ShowOutcome;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Read from the SDK, so the tests keep their timing when its defaults change.
constexpr double kLatency = AdSdk::kDefaultLatencySeconds;
constexpr double kVideo = AdSdk::kDefaultVideoLengthSeconds;

// "Loaded" and "video" make "Loaded video".
std::string Words(std::initializer_list<std::string_view> words) {
  std::string line;
  for (std::string_view word : words) {
    // Tests the line built so far, not the word's position, so the first word gets no space before
    // it.
    if (!line.empty()) line += ' ';
    line += word;
  }
  return line;
}

// Writes each callback as a line ("Loaded video", "ShowComplete video
// Completed") together with the thread it came on.
class RecordingListener : public platform::AdSdkListener {
 public:
  // Taken from the callback named here (its line is still recorded).
  std::string throwFrom;
  // Runs inside OnInitializationComplete.
  std::function<void()> onInitialized;

  void OnInitializationComplete() override {
    // Recorded before the hook runs, so this line stands ahead of those for anything the hook asks
    // for.
    Record("InitComplete");
    if (onInitialized) onInitialized();
  }
  void OnInitializationFailed(AdError error, std::string) override {
    Record(Words({"InitFailed", ToString(error)}));
  }
  void OnAdLoaded(std::string placementId) override { Record(Words({"Loaded", placementId})); }
  void OnAdFailedToLoad(std::string placementId, AdError error, std::string) override {
    Record(Words({"FailedToLoad", placementId, ToString(error)}));
  }
  void OnShowFailure(std::string placementId, AdError error, std::string) override {
    Record(Words({"ShowFailure", placementId, ToString(error)}));
  }
  void OnShowStart(std::string placementId) override { Record(Words({"ShowStart", placementId})); }
  void OnShowClick(std::string placementId) override { Record(Words({"ShowClick", placementId})); }
  void OnShowComplete(std::string placementId, ShowCompletion state) override {
    Record(Words({"ShowComplete", placementId, ToString(state)}));
  }

  // The lines recorded since the last call.
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex_);
    // Empties the list under the same lock that reads it, so a line recorded meanwhile is neither
    // lost nor returned twice. The thread ids are kept.
    return std::exchange(lines_, {});
  }
  std::set<std::thread::id> Threads() const {
    // Returns a copy, so the caller can go through the ids without holding the lock.
    std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  // The inner block releases the mutex before a possible throw, and the line is stored by then, so
  // a callback that throws still shows up in Take.
  void Record(const std::string& line) {
    {
      std::lock_guard lock(mutex_);
      lines_.push_back(line);
      threads_.insert(std::this_thread::get_id());
    }
    // Matches from the start of the line: "Loaded" picks "Loaded video" but not "FailedToLoad
    // video NoFill". The empty check is needed because each string starts with an empty one.
    if (!throwFrom.empty() && line.starts_with(throwFrom)) throw std::runtime_error("listener broke");
  }

  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  std::set<std::thread::id> threads_;
};

// Gives each test a fresh SDK and listener, with the clock under the test's control.
class AdSdkTest : public ::testing::Test {
 protected:
  // Moves the SDK clock on and waits for whatever fell due.
  void Step(double seconds) {
    // The clock goes first: DeliverDue waits only for what is due by the time the clock shows, and
    // without that wait Take could run before the worker has recorded anything.
    sdk.AdvanceClock(seconds);
    sdk.DeliverDue();
  }
  std::vector<std::string> StepAndTake(double seconds) {
    Step(seconds);
    return listener.Take();
  }
  // Also empties the listener, so a test starts with no InitComplete line left over. A failed
  // ASSERT here ends this helper, not the test that called it.
  void InitializeNow() {
    sdk.Initialize("game-1", true, &listener);
    ASSERT_THAT(StepAndTake(kLatency), ElementsAre("InitComplete"));
  }
  void LoadNow(const std::string& placementId) {
    sdk.Load(placementId);
    ASSERT_THAT(StepAndTake(kLatency), ElementsAre(Words({"Loaded", placementId})));
  }

  RecordingListener listener;  // outlives the SDK's worker
  // Members are destroyed in reverse order, so the SDK has to stay declared after the listener it
  // calls.
  AdSdk sdk;
};

// These spellings matter to the other tests too, since RecordingListener builds its lines from
// them.
TEST(AdSdkNames, ReadForLogLines) {
  EXPECT_EQ(ToString(ShowCompletion::Completed), "Completed");
  EXPECT_EQ(ToString(ShowCompletion::Skipped), "Skipped");
  EXPECT_EQ(ToString(ShowCompletion::Undetermined), "Undetermined");
  EXPECT_EQ(ToString(AdError::InitFailed), "InitFailed");
  EXPECT_EQ(ToString(AdError::NoFill), "NoFill");
  EXPECT_EQ(ToString(AdError::NotReady), "NotReady");
  EXPECT_EQ(ToString(AdError::InternalError), "InternalError");
  EXPECT_EQ(ToString(AdError::Timeout), "Timeout");
  EXPECT_EQ(ToString(ShowOutcome::Watched), "Watched");
  EXPECT_EQ(ToString(ShowOutcome::Skipped), "Skipped");
  EXPECT_EQ(ToString(ShowOutcome::Failed), "Failed");
}

// --- Initialisation ---------------------------------------------------------

TEST_F(AdSdkTest, InitializationCompletesAfterTheLatency) {
  sdk.Initialize("game-1", true, &listener);
  // The game id and test mode can be read as soon as Initialize returns, while IsInitialized waits
  // for the completion.
  EXPECT_EQ(sdk.GameId(), "game-1");
  EXPECT_TRUE(sdk.TestMode());
  EXPECT_THAT(StepAndTake(kLatency / 2), IsEmpty());
  EXPECT_FALSE(sdk.IsInitialized());
  EXPECT_THAT(StepAndTake(kLatency / 2), ElementsAre("InitComplete"));
  EXPECT_TRUE(sdk.IsInitialized());
}

TEST_F(AdSdkTest, FailedInitializationLeavesTheSdkUninitialised) {
  sdk.SetInitOutcome(false);
  sdk.Initialize("game-1", false, &listener);
  // The first word is the listener's label for the callback, the second the name of the error it
  // was given.
  EXPECT_THAT(StepAndTake(kLatency), ElementsAre("InitFailed InitFailed"));
  EXPECT_FALSE(sdk.IsInitialized());

  // A failure is not final: the same SDK accepts a second Initialize and completes it.
  sdk.SetInitOutcome(true);
  sdk.Initialize("game-1", false, &listener);
  EXPECT_THAT(StepAndTake(kLatency), ElementsAre("InitComplete"));
  EXPECT_TRUE(sdk.IsInitialized());
}

TEST_F(AdSdkTest, IsInitializedAlreadyHoldsInsideTheCompletionCallback) {
  bool initializedInside = false;
  // The hook runs on the worker. Reading its result afterwards is sound because InitializeNow
  // waits for the callback to be delivered.
  listener.onInitialized = [&] { initializedInside = sdk.IsInitialized(); };
  InitializeNow();
  EXPECT_TRUE(initializedInside);
}

// --- Loading ----------------------------------------------------------------

struct LoadCase {
  // Becomes the last part of the test's name, where GoogleTest allows no spaces or punctuation.
  const char* name;
  bool initialize;
  bool fills;
  const char* expected;
};

class AdSdkLoadTest : public AdSdkTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(AdSdkLoadTest, ReportsAfterTheLatency) {
  const LoadCase& c = GetParam();
  if (c.initialize) {
    InitializeNow();
  } else {
    // A listener to hear the refusal, with an initialisation that has not completed.
    sdk.Initialize("game-1", true, &listener);
  }
  sdk.SetFill(c.fills);
  sdk.Load("video");
  EXPECT_THAT(StepAndTake(kLatency * 0.99), IsEmpty());
  // Contains, not ElementsAre: in the NotInitialised case the pending initialisation falls due at
  // the same moment and adds its own InitComplete line.
  EXPECT_THAT(StepAndTake(kLatency * 0.01), ::testing::Contains(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, AdSdkLoadTest,
                         ::testing::Values(LoadCase{"NotInitialised", false, true, "FailedToLoad video NotReady"},
                                           LoadCase{"Fills", true, true, "Loaded video"},
                                           LoadCase{"NoFill", true, false, "FailedToLoad video NoFill"}),
                         [](const ::testing::TestParamInfo<LoadCase>& test) { return std::string(test.param.name); });

TEST_F(AdSdkTest, LoadedPlacementStaysLoadedUntilShown) {
  InitializeNow();
  LoadNow("video");
  // A minute on the clock shows that a loaded placement does not run out in that time.
  Step(60);
  sdk.SetFill(false);
  sdk.Load("video");  // a failed fill does not take away what is loaded
  EXPECT_THAT(StepAndTake(kLatency), ElementsAre("Loaded video"));
  sdk.Show("video");
  // One step spans both moments: the start is due after the latency, the completion a video length
  // later.
  EXPECT_THAT(StepAndTake(kLatency + kVideo), ElementsAre("ShowStart video", "ShowComplete video Completed"));
}

TEST_F(AdSdkTest, PlacementsLoadIndependently) {
  InitializeNow();
  LoadNow("video");
  // Only "video" was loaded, so a load must not make another placement ready.
  sdk.Show("rewarded");
  EXPECT_THAT(StepAndTake(kLatency), ElementsAre("ShowFailure rewarded NotReady"));
}

// --- Showing ----------------------------------------------------------------

struct ShowCase {
  const char* name;
  ShowOutcome outcome;
  // Lines due once the latency has passed, then those due a video length later. A failed show has
  // nothing in the second list, because it ends at the first moment.
  std::vector<std::string> afterLatency;
  std::vector<std::string> afterVideo;
};

class AdSdkShowTest : public AdSdkTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(AdSdkShowTest, SendsTheOutcomeOverTime) {
  const ShowCase& c = GetParam();
  InitializeNow();
  LoadNow("video");
  sdk.SetShowOutcome(c.outcome);
  sdk.Show("video");
  // Stopping at 99 % of the wait catches an answer that comes early; the last 1 % catches one that
  // comes late.
  EXPECT_THAT(StepAndTake(kLatency * 0.99), IsEmpty());
  EXPECT_EQ(StepAndTake(kLatency * 0.01), c.afterLatency);
  EXPECT_THAT(StepAndTake(kVideo * 0.99), IsEmpty());
  EXPECT_EQ(StepAndTake(kVideo * 0.01), c.afterVideo);
}

// Runs for the failed outcome as well: a show that ends in an error still spends the load.
TEST_P(AdSdkShowTest, UsesThePlacementUp) {
  InitializeNow();
  LoadNow("video");
  sdk.SetShowOutcome(GetParam().outcome);
  sdk.Show("video");
  Step(kLatency + kVideo);
  // Drops the first show's lines, so the check below sees only the second show's answer.
  listener.Take();
  sdk.Show("video");
  EXPECT_THAT(StepAndTake(kLatency), ElementsAre("ShowFailure video NotReady"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdSdkShowTest,
    ::testing::Values(ShowCase{"Watched", ShowOutcome::Watched, {"ShowStart video"}, {"ShowComplete video Completed"}},
                      ShowCase{"Skipped", ShowOutcome::Skipped, {"ShowStart video"}, {"ShowComplete video Skipped"}},
                      ShowCase{"Failed", ShowOutcome::Failed, {"ShowFailure video InternalError"}, {}}),
    [](const ::testing::TestParamInfo<ShowCase>& test) { return std::string(test.param.name); });

TEST_F(AdSdkTest, ShowOfAPlacementNotLoadedFails) {
  InitializeNow();
  sdk.Show("video");
  EXPECT_THAT(StepAndTake(kLatency), ElementsAre("ShowFailure video NotReady"));
}

TEST_F(AdSdkTest, SecondShowWhileTheFirstPlaysFails) {
  InitializeNow();
  LoadNow("video");
  sdk.Show("video");
  sdk.Show("video");
  // The first Show spends the load at once, so the second is refused before any video has started.
  // Both answers fall due after the same latency and come in call order.
  EXPECT_THAT(StepAndTake(kLatency + kVideo),
              ElementsAre("ShowStart video", "ShowFailure video NotReady", "ShowComplete video Completed"));
}

TEST_F(AdSdkTest, VideoLengthIsASetting) {
  InitializeNow();
  LoadNow("video");
  // Set before Show. The start comes at the latency and the end 2 s later, so 1.9 s past the start
  // is still too early.
  sdk.SetVideoLength(2);
  sdk.Show("video");
  EXPECT_THAT(StepAndTake(kLatency + 1.9), ElementsAre("ShowStart video"));
  EXPECT_THAT(StepAndTake(0.1), ElementsAre("ShowComplete video Completed"));
}

// --- Time and order ---------------------------------------------------------

TEST_F(AdSdkTest, FrameStepsAddUpExactlyToTheDueTime) {
  // 0.5 s is 30 frames of 1/60 s. That fraction has no exact binary form, so the sum may miss 0.5
  // by a rounding error, yet the answer must come in frame 30, not 31.
  sdk.SetLatency(0.5);
  sdk.Initialize("game-1", true, &listener);
  for (int frame = 1; frame < 30; ++frame) ASSERT_THAT(StepAndTake(1.0 / 60), IsEmpty()) << "frame " << frame;
  EXPECT_THAT(StepAndTake(1.0 / 60), ElementsAre("InitComplete"));
}

// The worker sleeps through frames that bring nothing due; an answer still
// arrives in the very frame it falls due, however many quiet frames passed.
TEST_F(AdSdkTest, AnAnswerDueAfterQuietFramesArrivesInItsFrame) {
  InitializeNow();
  // The clock runs on from one round to the next, so later rounds also check due times counted
  // from a clock that is not at zero; 600 frames make 10 s.
  for (const int dueFrame : {1, 2, 45, 600}) {
    sdk.SetLatency(dueFrame / 60.0);
    sdk.Load("video");
    for (int frame = 1; frame < dueFrame; ++frame)
      ASSERT_THAT(StepAndTake(1.0 / 60), IsEmpty()) << "due in frame " << dueFrame << ", frame " << frame;
    EXPECT_THAT(StepAndTake(1.0 / 60), ElementsAre("Loaded video")) << "due in frame " << dueFrame;
  }
}

// A callback that asks for more with a latency: the clock reaching it wakes the worker.
TEST_F(AdSdkTest, AnswersThatCallbacksAskForArriveWhenTheClockGetsThere) {
  // The load is asked for when the clock stands at one latency, so it falls due at two. The half
  // step in between must bring nothing.
  listener.onInitialized = [this] { sdk.Load("video"); };
  sdk.Initialize("game-1", true, &listener);
  EXPECT_THAT(StepAndTake(kLatency), ElementsAre("InitComplete"));
  EXPECT_THAT(StepAndTake(kLatency / 2), IsEmpty());
  EXPECT_THAT(StepAndTake(kLatency / 2), ElementsAre("Loaded video"));
}

TEST_F(AdSdkTest, NothingArrivesWhileTheClockStandsStill) {
  // With no latency the initialisation is due at once, which gets the SDK ready while the clock
  // still reads 0.
  sdk.SetLatency(0);
  sdk.Initialize("game-1", true, &listener);
  sdk.DeliverDue();
  ASSERT_THAT(listener.Take(), ElementsAre("InitComplete"));
  sdk.SetLatency(1);
  sdk.Load("video");
  // Waiting is not the same as time passing: DeliverDue must return without moving the clock or
  // sending the load's answer.
  for (int i = 0; i < 100; ++i) sdk.DeliverDue();
  EXPECT_THAT(listener.Take(), IsEmpty());
  EXPECT_DOUBLE_EQ(sdk.ClockSeconds(), 0);
}

TEST_F(AdSdkTest, NegativeClockStepIsIgnored) {
  Step(1);
  Step(-5);
  EXPECT_DOUBLE_EQ(sdk.ClockSeconds(), 1);
}

TEST_F(AdSdkTest, CallbacksArriveInDueOrderThenCallOrder) {
  InitializeNow();
  sdk.SetLatency(0.5);
  // Asked for first but due last, at 0.5 s. The other two share a due time of 0.1 s, so their call
  // order decides.
  sdk.Load("slow");
  sdk.SetLatency(0.1);
  sdk.Load("fast");
  sdk.Load("fast-too");
  EXPECT_THAT(StepAndTake(0.5), ElementsAre("Loaded fast", "Loaded fast-too", "Loaded slow"));
}

TEST_F(AdSdkTest, SettingsDoNotChangeWhatIsAlreadyPending) {
  InitializeNow();
  sdk.Load("video");
  // Fill and latency are taken when Load is called, so these changes reach later requests only.
  sdk.SetFill(false);
  sdk.SetLatency(5);
  EXPECT_THAT(StepAndTake(kLatency), ElementsAre("Loaded video"));
}

TEST_F(AdSdkTest, CallbacksComeOnOneWorkerThreadNotTheCallers) {
  InitializeNow();
  LoadNow("video");
  sdk.Show("video");
  Step(kLatency + kVideo);
  // Holds the ids from initialisation, load and show together, so a size of one means the same
  // worker served them all.
  const std::set<std::thread::id> threads = listener.Threads();
  ASSERT_EQ(threads.size(), 1u);
  EXPECT_NE(*threads.begin(), std::this_thread::get_id());
}

TEST_F(AdSdkTest, DeliverDueAlsoWaitsForCallbacksThatCallbacksMadeDue) {
  sdk.SetLatency(0);
  listener.onInitialized = [this] {
    sdk.DeliverDue();  // on the worker: must not wait for itself
    // Due at once with zero latency, though asked for during a delivery. The outer DeliverDue must
    // wait for this answer as well, or Take would miss it.
    sdk.Load("video");
  };
  sdk.Initialize("game-1", true, &listener);
  sdk.DeliverDue();
  EXPECT_THAT(listener.Take(), ElementsAre("InitComplete", "Loaded video"));
}

// --- Failing listeners ------------------------------------------------------

TEST_F(AdSdkTest, ThrowingListenerIsLoggedAndLaterCallbacksStillArrive) {
  platform::LogCapture log;
  // The echo setting belongs to the whole process, so it is switched back on at the end for the
  // tests that follow.
  platform::Log::SetEcho(false);
  InitializeNow();
  // Set after initialisation, so that the load's callback is the one that throws. LoadNow still
  // passes, because Record stores the line before throwing.
  listener.throwFrom = "Loaded";
  LoadNow("video");
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains("OnAdLoaded"));
  EXPECT_TRUE(log.Contains("listener broke"));

  // The show needs the load to count even though its listener threw, and the worker to have
  // survived the exception.
  sdk.Show("video");
  EXPECT_THAT(StepAndTake(kLatency + kVideo), ElementsAre("ShowStart video", "ShowComplete video Completed"));
  platform::Log::SetEcho(true);
}

// --- Presenter --------------------------------------------------------------

class AdSdkPresenterTest : public AdSdkTest {
 protected:
  // Keeps the `done` callback instead of calling it, so a test can decide when, how and from which
  // thread the viewing ends.
  void SetUp() override {
    sdk.SetShowPresenter([this](std::string placementId, std::function<void(ShowOutcome)> done) {
      presentedOn = std::this_thread::get_id();
      presented.push_back(std::move(placementId));
      finish = std::move(done);
    });
  }

  std::vector<std::string> presented;
  std::thread::id presentedOn;
  std::function<void(ShowOutcome)> finish;
};

TEST_F(AdSdkPresenterTest, OutcomeComesWhenTheViewerFinishes) {
  InitializeNow();
  LoadNow("video");
  sdk.SetShowOutcome(ShowOutcome::Failed);  // the presenter decides, not the script
  sdk.Show("video");
  // Checked without a Step: the presenter runs inside Show, on the caller's thread and not on the
  // worker.
  ASSERT_THAT(presented, ElementsAre("video"));
  EXPECT_EQ(presentedOn, std::this_thread::get_id());
  // No length of time ends a presented video; the outcome has no due time until `finish` is
  // called.
  EXPECT_THAT(StepAndTake(10), IsEmpty());

  finish(ShowOutcome::Skipped);
  EXPECT_THAT(StepAndTake(kLatency * 0.99), IsEmpty());
  // Start and completion arrive together, one latency after `finish`. The video length plays no
  // part when a presenter decides.
  EXPECT_THAT(StepAndTake(kLatency * 0.01), ElementsAre("ShowStart video", "ShowComplete video Skipped"));
}

TEST_F(AdSdkPresenterTest, FinishMayComeFromAnotherThreadOnlyOnce) {
  InitializeNow();
  LoadNow("video");
  sdk.Show("video");
  std::thread viewer([this] {
    // The first call settles the outcome. The second must add no line, neither a completion nor
    // another failure.
    finish(ShowOutcome::Failed);
    finish(ShowOutcome::Watched);
  });
  viewer.join();
  EXPECT_THAT(StepAndTake(kLatency), ElementsAre("ShowFailure video InternalError"));
}

TEST_F(AdSdkPresenterTest, PlacementNotLoadedIsNotPresented) {
  InitializeNow();
  sdk.Show("video");
  // The load is checked before the presenter is called, so a viewer is not shown a placement that
  // cannot play.
  EXPECT_THAT(presented, IsEmpty());
  EXPECT_THAT(StepAndTake(kLatency), ElementsAre("ShowFailure video NotReady"));
}

TEST_F(AdSdkPresenterTest, FinishAfterResetIsIgnored) {
  InitializeNow();
  LoadNow("video");
  sdk.Show("video");
  sdk.Reset();
  sdk.Initialize("game-1", true, &listener);
  // This callback belongs to a show from before the Reset. It must not report into the new
  // session, whose only line is its own InitComplete.
  finish(ShowOutcome::Watched);
  EXPECT_THAT(StepAndTake(kLatency + kVideo), ElementsAre("InitComplete"));
}

// --- Reset and the process-wide instance ------------------------------------

TEST_F(AdSdkTest, ResetForgetsEverything) {
  InitializeNow();
  LoadNow("video");
  // Moves each scripted setting off its default, so the second half can tell whether Reset put it
  // back.
  sdk.SetInitOutcome(false);
  sdk.SetFill(false);
  sdk.SetShowOutcome(ShowOutcome::Failed);
  sdk.SetLatency(3);
  // Due 3 s from now, so after Step(1) it is still waiting when Reset comes.
  sdk.Load("pending");
  Step(1);

  sdk.Reset();
  EXPECT_FALSE(sdk.IsInitialized());
  EXPECT_DOUBLE_EQ(sdk.ClockSeconds(), 0);
  EXPECT_EQ(sdk.GameId(), "");
  // Goes well past the 3 s the dropped load would have taken, so an answer that survived Reset
  // would show up here.
  Step(10);
  EXPECT_THAT(listener.Take(), IsEmpty());

  // Defaults are back: init ok, fills, watched, the default latency; and
  // the placement loaded before is loaded no more.
  sdk.Initialize("game-2", false, &listener);
  EXPECT_THAT(StepAndTake(kLatency), ElementsAre("InitComplete"));
  sdk.Show("video");
  sdk.Load("other");
  // Both requests share one latency, which shows the default is back, and their answers come in
  // call order.
  EXPECT_THAT(StepAndTake(kLatency), ElementsAre("ShowFailure video NotReady", "Loaded other"));
  sdk.Show("other");
  EXPECT_THAT(StepAndTake(kLatency + kVideo), ElementsAre("ShowStart other", "ShowComplete other Completed"));
}

TEST(AdSdkInstance, IsOneSdkForTheProcess) {
  RecordingListener listener;
  AdSdk& sdk = AdSdk::Instance();
  EXPECT_EQ(&sdk, &AdSdk::Instance());
  // The instance outlives this test, so it is cleared first of whatever an earlier user in the
  // process left behind.
  sdk.Reset();
  sdk.Initialize("game-1", true, &listener);
  sdk.AdvanceClock(kLatency);
  sdk.DeliverDue();
  EXPECT_TRUE(sdk.IsInitialized());
  sdk.Reset();  // before the listener goes
  EXPECT_FALSE(AdSdk::Instance().IsInitialized());
}

// --- Many callers -----------------------------------------------------------

TEST_F(AdSdkTest, CallsFromManyThreadsAreAllAnswered) {
  constexpr int kThreads = 4;
  constexpr int kLoadsEach = 200;
  sdk.SetLatency(0.01);
  // Takes its own InitComplete line away, so the count at the end covers the loads alone.
  InitializeNow();
  std::atomic<int> callersDone{0};
  std::vector<std::thread> callers;
  for (int t = 0; t < kThreads; ++t) {
    // `t` is captured by value because the loop goes on changing it while the thread runs; the
    // counter is shared, so it goes by reference.
    callers.emplace_back([this, t, &callersDone] {
      for (int i = 0; i < kLoadsEach; ++i) {
        sdk.Load(Words({"p", std::to_string(t)}));
        sdk.AdvanceClock(0.001);
      }
      callersDone.fetch_add(1);
    });
  }
  // The driver keeps waiting for what fell due while the callers run.
  while (callersDone.load() < kThreads) sdk.DeliverDue();
  for (std::thread& caller : callers) caller.join();
  // The callers move the clock themselves, but the last loads may still be waiting out their 0.01
  // s; one more second makes them due.
  Step(1);
  // 4 threads × 200 loads make 800 answers. Only the number is checked, as the order between
  // threads differs from run to run.
  EXPECT_EQ(listener.Take().size(), static_cast<size_t>(kThreads * kLoadsEach));
}

}  // namespace
