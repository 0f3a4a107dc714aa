/*
 * Turns two wheel groups a little each frame while `rotate` says that the body is in view.
 */
#include "world/traffic_wheels.h"

#include "platform/core/fields.h"
#include "platform/render/rendering.h"
#include "platform/core/world.h"

namespace game {

void TrafficWheels::Describe(platform::TypeBuilder<TrafficWheels>& t) {
  t.Setting("forwardWheels", &TrafficWheels::forwardWheels);
  t.Setting("rearWheels", &TrafficWheels::rearWheels);
  t.Setting("wheelDirection", &TrafficWheels::wheelDirection);
  t.Setting("speed", &TrafficWheels::speed);
  t.Readable("rotate", &TrafficWheels::rotate);
}

void TrafficWheels::OnFirstFrame() {
  const platform::Renderer* body = GetComponent<platform::Renderer>();
  // The visibility callbacks tell of changes, so the starting state is read here.
  rotate = body && body->visible();
}

void TrafficWheels::OnBecameVisible() { rotate = true; }

void TrafficWheels::OnBecameInvisible() { rotate = false; }

void TrafficWheels::OnFrame() {
  if (!rotate) return;
  // At speed 10, a frame of 0.02 s gives 0.02 × 10 × 100 = 20 degrees.
  const float degrees = world().time().deltaTime() * speed * kDegreesPerSpeed;
  const platform::Quat turn = platform::Quat::AngleAxis(degrees, wheelDirection);
  Spin(forwardWheels, turn);
  Spin(rearWheels, turn);
}

void TrafficWheels::Spin(const platform::Ref<platform::GameObject>& group, platform::Quat turn) {
  platform::GameObject* wheels = group.get();
  if (!wheels) return;
  platform::Transform& t = wheels->transform();
  // The turn stands on the right of the product, which applies it in the group's own frame; on the
  // left it would turn about the parent's axes.
  t.SetLocalRotation(t.localRotation() * turn);
}

}  // namespace game
