/*
 * Simulates an advert SDK whose callbacks arrive later, on a clock that the caller advances by
 * hand. Requests do not call the listener directly: they queue a callback with a due time, and
 * AdvanceClock makes it deliverable. A worker thread delivers due callbacks one by one, or
 * DeliverDue does so itself on builds without threads. One mutex guards the shared state and is
 * released while a listener or presenter runs, so these may call back in. A frame loop advances
 * the clock and then calls DeliverDue to wait until nothing due remains.
 */
#include "platform/ads/ad_sdk.h"

#include <atomic>
#include <cmath>
#include <exception>
#include <memory>

#include "platform/core/compat.h"
#include "platform/core/log.h"

namespace platform {

std::string_view ToString(ShowCompletion completion) {
  switch (completion) {
    case ShowCompletion::Completed: return "Completed";
    case ShowCompletion::Skipped: return "Skipped";
    case ShowCompletion::Undetermined: return "Undetermined";
  }
  return "?";
}

std::string_view ToString(AdError error) {
  switch (error) {
    case AdError::InitFailed: return "InitFailed";
    case AdError::NoFill: return "NoFill";
    case AdError::NotReady: return "NotReady";
    case AdError::InternalError: return "InternalError";
    case AdError::Timeout: return "Timeout";
  }
  return "?";
}

std::string_view ToString(ShowOutcome outcome) {
  switch (outcome) {
    case ShowOutcome::Watched: return "Watched";
    case ShowOutcome::Skipped: return "Skipped";
    case ShowOutcome::Failed: return "Failed";
  }
  return "?";
}

AdSdk& AdSdk::Instance() {
  static AdSdk sdk;
  return sdk;
}

AdSdk::AdSdk() {
  // The thread starts in the constructor body, when the members its loop uses have already been
  // constructed.
  if constexpr (kHasThreads) worker_ = std::thread([this] { WorkerLoop(); });
}

AdSdk::~AdSdk() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so the worker cannot miss it between testing the flag and going to
    // sleep. Callbacks still queued are dropped.
    stopping_ = true;
    pending_.clear();
  }
  wake_.notify_all();
  idle_.notify_all();
  // Joined after the lock is released, because the worker needs the mutex to wake up and leave its
  // loop.
  if (worker_.joinable()) worker_.join();
}

bool AdSdk::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

void AdSdk::Initialize(std::string gameId, bool testMode, AdSdkListener* listener) {
  std::lock_guard lock(mutex_);
  gameId_ = std::move(gameId);
  testMode_ = testMode;
  listener_ = listener;
  const Ticks due = now_ + settings_.latency;
  // The outcome is settled now, but initialized_ changes only on delivery, so a Load made before
  // then still fails as not ready. Once initialised, a repeated call succeeds whatever initOk
  // says.
  if (initialized_ || settings_.initOk) {
    Schedule(
        due, "OnInitializationComplete", [](AdSdkListener& l) { l.OnInitializationComplete(); },
        [this] { initialized_ = true; });
  } else {
    Schedule(due, "OnInitializationFailed", [](AdSdkListener& l) {
      l.OnInitializationFailed(AdError::InitFailed, "initialization failed (simulated)");
    });
  }
}

void AdSdk::Load(std::string placementId) {
  std::lock_guard lock(mutex_);
  const Ticks due = now_ + settings_.latency;
  if (!initialized_) {
    Schedule(due, "OnAdFailedToLoad", [id = std::move(placementId)](AdSdkListener& l) {
      l.OnAdFailedToLoad(id, AdError::NotReady, "the SDK is not initialized");
    });
  } else if (settings_.fills || loaded_.contains(placementId)) {
    Schedule(
        due, "OnAdLoaded", [id = placementId](AdSdkListener& l) { l.OnAdLoaded(id); },
        [this, id = placementId] { loaded_.insert(id); });
  } else {
    Schedule(due, "OnAdFailedToLoad", [id = std::move(placementId)](AdSdkListener& l) {
      l.OnAdFailedToLoad(id, AdError::NoFill, "no fill for placement " + id);
    });
  }
}

void AdSdk::Show(std::string placementId) {
  std::unique_lock lock(mutex_);
  const Ticks start = now_ + settings_.latency;
  // Erasing uses up the load: one successful Load allows one Show, and showing the placement again
  // needs another.
  if (loaded_.erase(placementId) == 0) {
    Schedule(start, "OnShowFailure", [id = std::move(placementId)](AdSdkListener& l) {
      l.OnShowFailure(id, AdError::NotReady, "placement " + id + " is not loaded");
    });
    return;
  }
  // Counted from the request, not from OnShowStart, so ShowingAdvert is already true during the
  // latency.
  ++showing_;
  if (!presenter_) {
    ScheduleShowOutcome(placementId, settings_.showOutcome, start, settings_.videoLength, true);
    return;
  }
  ShowPresenter presenter = presenter_;
  const uint64_t session = session_;
  // The presenter may report its outcome before it returns, and FinishPresented locks the same
  // mutex, so holding it here would deadlock.
  lock.unlock();
  // Shared by all copies of the callback, so the first reported outcome counts and repeats are
  // ignored.
  auto finished = std::make_shared<std::atomic<bool>>(false);
  presenter(placementId, [this, session, finished, placementId](ShowOutcome outcome) {
    if (!finished->exchange(true)) FinishPresented(session, placementId, outcome);
  });
}

void AdSdk::FinishPresented(uint64_t session, const std::string& placementId, ShowOutcome outcome) {
  std::lock_guard lock(mutex_);
  // A Reset has already zeroed showing_ for an older session; counting such an advert down would
  // make it negative.
  if (session != session_) return;
  --showing_;
  // The presenter has already used up the playing time, so the length is 0 and start and
  // completion fall due together, in the order they were queued.
  ScheduleShowOutcome(placementId, outcome, now_ + settings_.latency, 0, false);
}

// Queues either a failure alone or a start followed by a completion. With the clock at 10 s, a
// latency of 1 s and a length of 5 s, the start is due at 11 s and the completion at 16 s. The
// caller must hold the mutex.
void AdSdk::ScheduleShowOutcome(const std::string& placementId, ShowOutcome outcome, Ticks start,
                                Ticks videoLength, bool endsShowing) {
  // An advert nobody presents leaves the screen with its last callback.
  std::function<void()> leaves;
  if (endsShowing) leaves = [this] { --showing_; };
  if (outcome == ShowOutcome::Failed) {
    Schedule(
        start, "OnShowFailure",
        [id = placementId](AdSdkListener& l) {
          l.OnShowFailure(id, AdError::InternalError, "the advert failed to play (simulated)");
        },
        leaves);
    return;
  }
  const ShowCompletion completion =
      outcome == ShowOutcome::Watched ? ShowCompletion::Completed : ShowCompletion::Skipped;
  Schedule(start, "OnShowStart", [id = placementId](AdSdkListener& l) { l.OnShowStart(id); });
  Schedule(
      start + videoLength, "OnShowComplete",
      [id = placementId, completion](AdSdkListener& l) { l.OnShowComplete(id, completion); }, leaves);
}

bool AdSdk::ShowingAdvert() const {
  std::lock_guard lock(mutex_);
  return showing_ > 0;
}

void AdSdk::SetInitOutcome(bool ok) {
  std::lock_guard lock(mutex_);
  settings_.initOk = ok;
}

void AdSdk::SetFill(bool fills) {
  std::lock_guard lock(mutex_);
  settings_.fills = fills;
}

void AdSdk::SetShowOutcome(ShowOutcome outcome) {
  std::lock_guard lock(mutex_);
  settings_.showOutcome = outcome;
}

void AdSdk::SetLatency(double seconds) {
  std::lock_guard lock(mutex_);
  settings_.latency = ToTicks(seconds);
}

void AdSdk::SetVideoLength(double seconds) {
  std::lock_guard lock(mutex_);
  settings_.videoLength = ToTicks(seconds);
}

void AdSdk::SetShowPresenter(ShowPresenter presenter) {
  std::lock_guard lock(mutex_);
  presenter_ = std::move(presenter);
}

void AdSdk::AdvanceClock(double realSeconds) {
  bool due = false;
  {
    std::lock_guard lock(mutex_);
    now_ += ToTicks(realSeconds);
    due = HasDueLocked();
  }
  // Most frames bring nothing due: the worker sleeps on through them.
  if (due) wake_.notify_one();
}

double AdSdk::ClockSeconds() const {
  std::lock_guard lock(mutex_);
  return static_cast<double>(now_) / 1e9;
}

void AdSdk::DeliverDue() {
  // A listener calling this would wait for its own delivery to finish, which could never happen.
  if (OnWorkerThread()) return;
  std::unique_lock lock(mutex_);
  if constexpr (!kHasThreads) {
    // No worker: the caller's loop delivers, as the worker would have.
    deliveringInline_ = true;
    while (!stopping_ && DeliverNextLocked(lock)) {
    }
    deliveringInline_ = false;
    return;
  }
  // Waiting for delivering_ as well as the queue matters, because a callback leaves the queue
  // before its listener has run.
  idle_.wait(lock, [this] { return stopping_ || (!delivering_ && !HasDueLocked()); });
}

void AdSdk::Reset() {
  std::unique_lock lock(mutex_);
  if (!OnWorkerThread()) {
    // While this count is above zero no new delivery starts, so a long run of due callbacks cannot
    // keep the reset waiting. A listener that calls Reset skips the wait, since the running
    // delivery is its own.
    ++resetsWaiting_;
    idle_.wait(lock, [this] { return !delivering_; });
    --resetsWaiting_;
  }
  RestoreFreshStateLocked();
  lock.unlock();
  idle_.notify_all();
}

std::string AdSdk::GameId() const {
  std::lock_guard lock(mutex_);
  return gameId_;
}

bool AdSdk::TestMode() const {
  std::lock_guard lock(mutex_);
  return testMode_;
}

// For example, 0.25 s becomes 250,000,000 ticks. Zero, negative values and NaN all fail the
// comparison and give 0, so the clock never runs backwards.
AdSdk::Ticks AdSdk::ToTicks(double seconds) {
  // Whole nanoseconds, so that frame steps add up exactly to the due times.
  if (!(seconds > 0)) return 0;
  return static_cast<Ticks>(std::llround(seconds * 1e9));
}

void AdSdk::Schedule(Ticks due, std::string name, std::function<void(AdSdkListener&)> notify,
                     std::function<void()> applyLocked) {
  // The sequence number keeps callbacks with equal due times in the order they were scheduled. The
  // caller must hold the mutex.
  pending_.emplace(PendingKey{due, nextSequence_++},
                   Pending{std::move(name), std::move(applyLocked), std::move(notify)});
  // A later due time wakes the worker from AdvanceClock once the clock gets there.
  if (due <= now_) wake_.notify_one();
}

void AdSdk::RestoreFreshStateLocked() {
  // Presenter callbacks handed out before the reset carry the old number and are ignored from here
  // on.
  ++session_;
  settings_ = Settings{};
  presenter_ = nullptr;
  now_ = 0;
  pending_.clear();
  initialized_ = false;
  loaded_.clear();
  showing_ = 0;
  listener_ = nullptr;
  gameId_.clear();
  testMode_ = false;
}

// Entries are ordered by due time first, so looking at the earliest one is enough.
bool AdSdk::HasDueLocked() const { return !pending_.empty() && pending_.begin()->first.first <= now_; }

bool AdSdk::CanDeliverLocked() const { return resetsWaiting_ == 0 && HasDueLocked(); }

bool AdSdk::OnWorkerThread() const {
  // Without threads, the question becomes whether the call comes from inside a delivery made by
  // DeliverDue.
  if constexpr (!kHasThreads) return deliveringInline_;
  return std::this_thread::get_id() == worker_.get_id();
}

void AdSdk::WorkerLoop() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!DeliverNextLocked(lock)) {
      idle_.notify_all();
      // The mutex stays held from the failed check until the wait begins, so a callback becoming
      // due in between is not missed. A spurious wake-up just repeats the check.
      wake_.wait(lock);
    }
  }
}

bool AdSdk::DeliverNextLocked(std::unique_lock<std::mutex>& lock) {
  if (!CanDeliverLocked()) return false;
  // Taken out of the queue before it runs, so a listener that calls Reset and clears the queue
  // does not destroy the callback being executed.
  auto node = pending_.extract(pending_.begin());
  const Pending& pending = node.mapped();
  // The state change comes before the notification, so a listener told of a load can call Show at
  // once.
  if (pending.applyLocked) pending.applyLocked();
  AdSdkListener* listener = listener_;
  // Without a listener the state change still counts as a delivery, and true moves the loop on to
  // the next entry.
  if (listener == nullptr) return true;
  delivering_ = true;
  lock.unlock();
  Deliver(pending, *listener);
  lock.lock();
  delivering_ = false;
  idle_.notify_all();  // a Reset may be waiting for this delivery alone
  return true;
}

// Exceptions stop here: one leaving the worker's thread function would end the program, and one
// passing through DeliverNextLocked would leave delivering_ set.
void AdSdk::Deliver(const Pending& pending, AdSdkListener& listener) {
  try {
    pending.notify(listener);
  } catch (const std::exception& e) {
    Log::Warning("AdSdk: listener threw from " + pending.name + ": " + e.what());
  } catch (...) {
    Log::Warning("AdSdk: listener threw from " + pending.name + " (not a std::exception)");
  }
}

}  // namespace platform
