/*
 * Runs the player's car, a crate and a traffic car into a standing light and checks which of them
 * sets it loose. The light starts as a solid post without a rigid body; the player's first hit
 * adds one but leaves the post in place, so it takes a second hit to push it.
 */
#include <gtest/gtest.h>

#include "traffic_fixture.h"
#include "platform/core/world.h"

namespace {

using platform::GameObject;
using platform::RigidBody;
using platform::Vec3;
using traffic_testing::TrafficWorld;

class TrafficLightTest : public TrafficWorld {
 public:
  // The player's car, standing 6 m short of the light, drives into it at 10 m/s.
  void DriveInto(GameObject* player, const GameObject* light) {
    // The centre starts 8 m back, 6 m plus half the car's length, from wherever the light stands
    // now, so the call can be repeated.
    player->transform().SetPosition({light->transform().position().x - 8, 0, 0});
    player->GetComponent<RigidBody>()->velocity = {10, 0, 0};
    Seconds(1.5);
  }
  // Counted, because looking up a single body would not reveal a duplicate.
  static size_t Bodies(const GameObject* o) { return o->GetComponents<RigidBody>().size(); }
};

TEST_F(TrafficLightTest, ALightHitByThePlayerGetsLooseOnceIsPushedAndComesToRest) {
  GameObject* light = Light({10, 1.5f, 0});
  auto* post = light->GetComponent<game::svetofor>();
  GameObject* player = Player(0);
  Seconds(1);
  EXPECT_FALSE(post->triggered);
  EXPECT_EQ(Bodies(light), 0u);

  DriveInto(player, light);
  EXPECT_TRUE(post->triggered);
  EXPECT_EQ(Bodies(light), 1u);
  EXPECT_NEAR(light->transform().position().x, 10, 0.01f) << "standing firm, it stopped the car";

  DriveInto(player, light);
  EXPECT_EQ(Bodies(light), 1u) << "the second hit adds nothing";
  Seconds(10);
  const Vec3 restedAt = light->transform().position();
  EXPECT_GT(restedAt.x, 11) << "pushed along";
  EXPECT_NEAR(restedAt.y, 1.5f, 0.001f);
  Seconds(2);
  EXPECT_LT((light->transform().position() - restedAt).Length(), 0.01f) << "and come to rest";
  EXPECT_LT(light->GetComponent<RigidBody>()->velocity.Length(), 0.01f);
}

TEST_F(TrafficLightTest, OnlyThePlayersCarSetsALightLoose) {
  GameObject* light = Light({10, 1.5f, 0});
  GameObject* crate = engine.CreateObject("Crate");
  crate->transform().SetPosition({2, 0.75f, 0});
  crate->AddComponent<RigidBody>()->velocity = {10, 0, 0};
  crate->AddComponent<platform::BoxCollider>();
  Car("Traffic", -20, 0, 10);  // drives right through the post, being kinematic
  // Long enough for the traffic car to go from -20 to about 30, well past the post at 10.
  Seconds(5);
  EXPECT_FALSE(light->GetComponent<game::svetofor>()->triggered);
  EXPECT_EQ(Bodies(light), 0u);
  EXPECT_NEAR(light->transform().position().x, 10, 0.001f);
}

}  // namespace
