#pragma once
// Spins a traffic car's two wheel groups while the car's body is on screen.
// Sits on the body, beside its renderer.
// - `rotate` follows the body's renderer: taken on the first frame, then set
//   and cleared as the renderer comes into and goes out of the camera's view.
// - Every frame while `rotate` is set, the front group and then the rear
//   group turn about `wheelDirection` (in each group's own frame) by frame
//   time × speed × kDegreesPerSpeed degrees. The rate does not follow the
//   car's speed, and a frozen game holds the wheels still.
// - A traffic car disables this component while it is braked; its visibility
//   is still followed meanwhile, so the wheels spin at once when it is enabled
//   on screen.
// - A missing wheel group is skipped. Without a renderer the wheels never spin.

#include "platform/engine/behaviour.h"

namespace game {

class TrafficWheels : public platform::Behaviour {
  KB_COMPONENT(TrafficWheels)
 public:
  static constexpr float kDegreesPerSpeed = 100;

  // Settings
  platform::Ref<platform::GameObject> forwardWheels;
  platform::Ref<platform::GameObject> rearWheels;
  platform::Vec3 wheelDirection = platform::Vec3::Right();  // the axle
  float speed = 10;  // 1000 degrees a second: a small wheel at town speed

  // State
  bool rotate = false;

  void OnFirstFrame() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  void OnFrame() override;

 private:
  static void Spin(const platform::Ref<platform::GameObject>& group, platform::Quat turn);
};

}  // namespace game
