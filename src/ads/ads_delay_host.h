#pragma once
// The deferred-call host: runs calls on the main thread on behalf of code
// that may run on another thread (the advertising SDK's callbacks), and runs
// calls after a delay of real time.
//
// - Any thread may Post or InvokeLater at any time; the calls go into a
//   multi-producer queue that keeps each producer's order.
// - Once a frame the main thread drains the queue until it is empty, so a
//   call posted while the drain runs (by a running call or another thread)
//   runs in the same drain. A call that throws is logged as a warning and the
//   drain goes on.
// - The host exists once per run: Boot makes it, before the first scene, on
//   an object of its own that survives every scene change.
//
// Whoever posts from another thread must stop doing so before the engine is
// torn down (the ads manager resets the SDK, whose threads post here).

#include <atomic>
#include <functional>

#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/services/mpsc_queue.h"

namespace game {

class AdsDelayHost final : public platform::Behaviour {
  KB_COMPONENT_PLAIN(AdsDelayHost)
 public:
  using Call = std::function<void()>;

  ~AdsDelayHost() override;

  // The one host, or none before Boot. Readable from any thread.
  static AdsDelayHost* I() { return _i.load(std::memory_order_acquire); }
  // Makes the host on its own surviving object "AdsDelayHost"; a second
  // Boot leaves the first host in place.
  static void Boot(platform::Engine& engine);

  // Any thread. An empty call is ignored.
  void Post(Call a);
  // Any thread. The delay, in real seconds, begins at the host's next drain.
  void InvokeLater(float seconds, Call action);
  // Waits `s` seconds of real time (one frame when s <= 0), then calls `a`.
  platform::Routine CoDelay(float s, Call a);

  void OnFrame() override;

 private:
  void DrainQueue();
  static void RunGuarded(const Call& call);

  static std::atomic<AdsDelayHost*> _i;
  platform::MpscQueue<Call> _queue;
};

}  // namespace game
