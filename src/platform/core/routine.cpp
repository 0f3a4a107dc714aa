#include "platform/core/routine.h"

#include <mutex>
#include <new>
#include <vector>

namespace platform::detail {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // the address checker watches every frame on its own
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Frames are rounded up to a step of 16 bytes; larger ones than the largest
// class go to the general allocator.
constexpr std::size_t kStep = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kClasses = kLargest / kStep;
constexpr std::size_t kSlabBytes = 32 * 1024;

struct FreeFrame {
  FreeFrame* next;
};

// One thread's lists. Nothing in it needs destroying, so a frame freed while
// the program ends (a routine of an engine kept in a static) still finds it.
struct FramePool {
  FreeFrame* free[kClasses];
  char* next[kClasses];
  char* end[kClasses];
};
thread_local FramePool pool;

// Slabs are never given back: a frame's memory serves the next frame of its
// size. They stay listed here so that they are not lost when a thread ends.
char* TakeSlab() {
  static std::mutex mutex;
  static std::vector<void*> slabs;
  void* slab = ::operator new(kSlabBytes, std::align_val_t{64});
  std::lock_guard lock(mutex);
  slabs.push_back(slab);
  return static_cast<char*>(slab);
}

std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
  if (!kPooled || size > kLargest) return ::operator new(size);
  const std::size_t sizeClass = ClassOf(size);
  if (FreeFrame* frame = pool.free[sizeClass]) {
    pool.free[sizeClass] = frame->next;
    return frame;
  }
  const std::size_t slot = (sizeClass + 1) * kStep;
  if (static_cast<std::size_t>(pool.end[sizeClass] - pool.next[sizeClass]) < slot) {
    pool.next[sizeClass] = TakeSlab();
    pool.end[sizeClass] = pool.next[sizeClass] + kSlabBytes / slot * slot;
  }
  void* frame = pool.next[sizeClass];
  pool.next[sizeClass] += slot;
  return frame;
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
  if (!kPooled || size > kLargest) {
    ::operator delete(frame);
    return;
  }
  const std::size_t sizeClass = ClassOf(size);
  auto* freed = static_cast<FreeFrame*>(frame);
  freed->next = pool.free[sizeClass];
  pool.free[sizeClass] = freed;
}

}  // namespace platform::detail
