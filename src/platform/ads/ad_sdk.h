#pragma once
// A simulated advertising SDK with the shape of a phone one: initialise, load
// a placement, show it, and hear back through a listener. What happens is
// chosen from outside (tests, the headless runner's script, a desktop window),
// so the game's ads code can be exercised without a network or a phone.
//
// Time. Every callback falls due a latency after the call that caused it,
// measured on the SDK's own clock. That clock stands still until AdvanceClock
// moves it (the runner and the window do, once a frame, by the frame's time),
// so a script plays out the same on a fast machine and a slow one.
//
// Threading.
// - Every public method may be called from any thread; the state is guarded
//   by a mutex inside the SDK.
// - Listener callbacks run on the SDK's one worker thread, never on the
//   caller's, in the order they fell due (ties in the order of the calls).
//   No SDK lock is held while a callback runs, so a callback may call back
//   into the SDK. A callback that throws is caught and logged as a warning.
// - DeliverDue blocks until every callback due by the SDK clock has run and
//   returned. The worker also delivers on its own once something falls due,
//   so DeliverDue is a barrier, not a pump. Called on the worker thread it
//   returns at once.
// - The worker is woken only when a callback is due (a call with no latency,
//   or AdvanceClock reaching a due time); a clock step that brings nothing
//   due costs no thread switch.
// - Reset waits for a callback under way to return (unless called from one);
//   after it no callback of the earlier session runs.
// - The show presenter runs on the thread that called Show, without the SDK
//   lock; its `finish` may be called from any thread, once (later calls are
//   ignored), and is ignored after Reset. It must not be called after the SDK
//   is destroyed.
// - The destructor drops pending callbacks and joins the worker.
// - A build without threads (the browser's) has no worker: DeliverDue runs
//   every callback that has fallen due, on the caller's thread, in the same
//   order, and callbacks fall due only there, once a frame.
//
// Behaviour.
// - Initialize: OnInitializationComplete, or OnInitializationFailed(InitFailed)
//   when the init outcome is set to fail. IsInitialized turns true when the
//   completion is delivered, just before the listener hears it. Initialize on
//   an SDK already initialised completes again, whatever the init outcome.
// - Load before initialisation completed: OnAdFailedToLoad(NotReady). With
//   fill: OnAdLoaded, the placement counting as loaded from that delivery on.
//   Without fill: OnAdFailedToLoad(NoFill). Loading a placement already loaded
//   reports OnAdLoaded again; it stays loaded until shown.
// - Show of a placement not loaded: OnShowFailure(NotReady). Show of a loaded
//   placement uses it up, whatever the outcome:
//     Watched: OnShowStart, then after the video length OnShowComplete(Completed);
//     Skipped: OnShowStart, then after the video length OnShowComplete(Skipped);
//     Failed:  OnShowFailure(InternalError).
//   With a presenter set, Show of a loaded placement hands it to the presenter
//   instead, and the outcome passed to `finish` sends the same callbacks, the
//   first one a latency after `finish`, with no further video length (the
//   viewer has already sat through it).
// - An advert is on the screen (ShowingAdvert) from the Show of a loaded
//   placement until its viewer ends it (`finish`) or, with no presenter,
//   until its last callback (OnShowComplete or OnShowFailure) is delivered.
// - Callbacks go to the listener given to the latest Initialize, read at
//   delivery; with none (Load before any Initialize) they are dropped. The
//   listener must stay alive until Reset, the next Initialize with another
//   listener, or the SDK's end.
// - Outcome settings are in force for calls made from then on; callbacks
//   already pending keep what was decided at their call.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace platform {

enum class ShowCompletion { Completed, Skipped, Undetermined };
enum class AdError { InitFailed, NoFill, NotReady, InternalError, Timeout };
enum class ShowOutcome { Watched, Skipped, Failed };

std::string_view ToString(ShowCompletion completion);
std::string_view ToString(AdError error);
std::string_view ToString(ShowOutcome outcome);

// Implemented by the game; called on the SDK's worker thread.
class AdSdkListener {
 public:
  virtual ~AdSdkListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(AdError error, std::string message) = 0;
  virtual void OnAdLoaded(std::string placementId) = 0;
  virtual void OnAdFailedToLoad(std::string placementId, AdError error, std::string message) = 0;
  virtual void OnShowFailure(std::string placementId, AdError error, std::string message) = 0;
  virtual void OnShowStart(std::string placementId) = 0;
  virtual void OnShowClick(std::string placementId) = 0;
  virtual void OnShowComplete(std::string placementId, ShowCompletion state) = 0;
};

class AdSdk {
 public:
  using ShowPresenter = std::function<void(std::string placementId, std::function<void(ShowOutcome)> finish)>;

  static constexpr double kDefaultLatencySeconds = 0.25;
  static constexpr double kDefaultVideoLengthSeconds = 0.25;

  // The process's one SDK, as the game sees it.
  static AdSdk& Instance();

  AdSdk();
  ~AdSdk();
  AdSdk(const AdSdk&) = delete;
  AdSdk& operator=(const AdSdk&) = delete;

  // What the game calls.
  bool IsInitialized() const;
  void Initialize(std::string gameId, bool testMode, AdSdkListener* listener);
  void Load(std::string placementId);
  void Show(std::string placementId);

  // What the driver of the game calls.
  void SetInitOutcome(bool ok);
  void SetFill(bool fills);
  void SetShowOutcome(ShowOutcome outcome);
  // Negative values count as zero, here and in SetVideoLength.
  void SetLatency(double seconds);
  void SetVideoLength(double seconds);
  // An empty function removes the presenter.
  void SetShowPresenter(ShowPresenter presenter);
  // Moves the SDK clock forward; a negative step is ignored.
  void AdvanceClock(double realSeconds);
  double ClockSeconds() const;
  void DeliverDue();
  // Back to a fresh SDK: default settings, clock at zero, no presenter, no
  // listener, nothing pending, nothing loaded, not initialised.
  void Reset();

  // True while an advert covers the game (see Behaviour above).
  bool ShowingAdvert() const;

  // As given to the latest Initialize.
  std::string GameId() const;
  bool TestMode() const;

 private:
  using Ticks = int64_t;  // nanoseconds on the SDK clock

  struct Settings {
    bool initOk = true;
    bool fills = true;
    ShowOutcome showOutcome = ShowOutcome::Watched;
    Ticks latency = static_cast<Ticks>(kDefaultLatencySeconds * 1e9);
    Ticks videoLength = static_cast<Ticks>(kDefaultVideoLengthSeconds * 1e9);
  };
  struct Pending {
    std::string name;                   // the listener method, for the log
    std::function<void()> applyLocked;  // the SDK's own state change, if any
    std::function<void(AdSdkListener&)> notify;
  };
  // Due time, then order of scheduling.
  using PendingKey = std::pair<Ticks, uint64_t>;

  static Ticks ToTicks(double seconds);

  void Schedule(Ticks due, std::string name, std::function<void(AdSdkListener&)> notify,
                std::function<void()> applyLocked = {});
  void ScheduleShowOutcome(const std::string& placementId, ShowOutcome outcome, Ticks start, Ticks videoLength,
                           bool endsShowing);
  void FinishPresented(uint64_t session, const std::string& placementId, ShowOutcome outcome);
  void RestoreFreshStateLocked();
  bool HasDueLocked() const;
  bool CanDeliverLocked() const;
  bool OnWorkerThread() const;
  void WorkerLoop();
  // Takes the first due callback and runs it without the lock; false when none is due.
  bool DeliverNextLocked(std::unique_lock<std::mutex>& lock);
  static void Deliver(const Pending& pending, AdSdkListener& listener);

  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the worker: something new or stop
  std::condition_variable idle_;  // waiters: a delivery ended
  Settings settings_;
  ShowPresenter presenter_;
  Ticks now_ = 0;
  uint64_t nextSequence_ = 0;
  uint64_t session_ = 0;  // bumped by Reset, so stale presenter finishes are ignored
  std::map<PendingKey, Pending> pending_;
  bool delivering_ = false;
  int resetsWaiting_ = 0;  // the worker starts no delivery while a Reset waits
  bool stopping_ = false;
  bool deliveringInline_ = false;  // without threads: DeliverDue is running callbacks
  bool initialized_ = false;
  std::set<std::string> loaded_;
  int showing_ = 0;  // adverts on the screen
  AdSdkListener* listener_ = nullptr;
  std::string gameId_;
  bool testMode_ = false;
  std::thread worker_;  // last: starts once the state above exists
};

}  // namespace platform
