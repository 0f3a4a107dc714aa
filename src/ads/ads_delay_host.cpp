/*
 * Carries calls from any thread into the main thread's frame. A posted call waits in the queue
 * until OnFrame drains it. A delayed call is posted too: its wrapper starts the CoDelay coroutine
 * during the drain, so threads that ask for a delay never touch the coroutines themselves.
 */
#include "ads/ads_delay_host.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace game {

std::atomic<AdsDelayHost*> AdsDelayHost::_i{nullptr};

AdsDelayHost::~AdsDelayHost() {
  // The host lives as long as its engine; a later engine may boot its own.
  AdsDelayHost* self = this;
  // A failed exchange writes the pointer it found into its first argument, hence the local copy of
  // `this`.
  _i.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

void AdsDelayHost::Boot(platform::Engine& engine) {
  if (I()) return;
  platform::GameObject* object = engine.CreateObject("AdsDelayHost");
  engine.MarkSurvivesLoad(object);
  _i.store(object->AddComponent<AdsDelayHost>(), std::memory_order_release);
}

void AdsDelayHost::Post(Call a) {
  if (!a) return;
  _queue.Push(std::move(a));
}

void AdsDelayHost::InvokeLater(float seconds, Call action) {
  Post([this, seconds, action = std::move(action)]() mutable { StartRoutine(CoDelay(seconds, std::move(action))); });
}

platform::Routine AdsDelayHost::CoDelay(float s, Call a) {
  if (s <= 0) co_await platform::NextFrame();
  else co_await platform::WaitRealtime(s);
  // InvokeLater wraps even an empty action in a non-empty call, which passes Post's check, so
  // emptiness is tested again here.
  if (a) a();
}

void AdsDelayHost::OnFrame() { DrainQueue(); }

void AdsDelayHost::DrainQueue() {
  while (std::optional<Call> call = _queue.TryPop()) {
    if (*call) RunGuarded(*call);
  }
}

void AdsDelayHost::RunGuarded(const Call& call) {
  try {
    call();
  } catch (const std::exception& e) {
    platform::Log::Warning(std::string("AdsDelayHost: a queued call threw: ") + e.what());
  } catch (...) {
    platform::Log::Warning("AdsDelayHost: a queued call threw a value that is not an exception");
  }
}

}  // namespace game
