/*
 * Works out doubling, capped waits and holds back a second try while one is pending.
 */
#include "ads/load_retry.h"

#include <algorithm>

namespace game {

LoadRetry::LoadRetry(float baseSeconds, float maxSeconds) : base_(baseSeconds), max_(maxSeconds), next_(baseSeconds) {}

std::optional<float> LoadRetry::Failed() {
  if (waiting_) return std::nullopt;
  waiting_ = true;
  const float wait = next_;
  // Base 8 and max 120 give 8, 16, 32, 64, 120, 120.
  next_ = std::min(next_ * 2, max_);
  return wait;
}

void LoadRetry::Succeeded() { next_ = base_; }

}  // namespace game
