/*
 * Checks the messages that pop up over the HUD, from the call that spawns them to their removal.
 * The HUD controller copies a template under the canvas and sets its text; the copy then moves or
 * grows, fades and removes itself as game time passes. Frame counts stand for game time at 1/60 s
 * each, so the expected values follow from the rates.
 */
#include <gtest/gtest.h>

#include "mission_scene_fixture.h"
#include "scenes/expanding_messages.h"
#include "scenes/floating_messages.h"
#include "platform/core/world.h"

namespace {

using mission_testing::MissionScene;
using platform::GameObject;
using platform::Vec3;

// Gives the templates and the canvas unusual placements after the scene is built, so a copy that
// took over the wrong position or scale would show up.
class PopUps : public MissionScene {
 protected:
  void SetUp() override {
    MissionScene::SetUp();
    Build();
    // Templates keep placements of their own; a copy still starts at the centre.
    floatingTemplate->transform().SetLocalPosition({300, 200, 0});
    expandingTemplate->transform().SetLocalPosition({-300, 100, 0});
    // A scaled canvas shows whether a copy keeps its local values under it.
    canvas->transform().SetLocalScale({2, 2, 2});
  }
  // Finds a copy directly under the canvas by its template's name, and gives null once it is gone.
  GameObject* Spawned(const char* name) { return engine.FindByPath(std::string("/Canvas/") + name); }
};

TEST_F(PopUps, AFloatingMessageRisesFadesAndGoesAfterItsLifeTime) {
  gui->ShowFloatingMessage("Checkpoint!");
  GameObject* message = Spawned("FloatingMessage");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->parent(), canvas);
  EXPECT_EQ(TextOn(message), "Checkpoint!");
  auto* floating = message->GetComponent<game::FloatingMessages>();

  // Half a second in, the message has risen 50 units and lost half its opacity, so it moves at 100
  // units and fades by 1 per second.
  Frames(30);
  EXPECT_TRUE(platform::ApproxEqual(message->transform().localPosition(), {0, 50, 0}, 0.01f));
  EXPECT_NEAR(floating->alpha, 0.5f, 1e-4);
  EXPECT_EQ(ColorOn(message), (platform::Color{1, 1, 1, floating->alpha}));
  Frames(30);
  EXPECT_NEAR(ColorOn(message).a, 0, 1e-4);
  // That makes 118 frames, just short of two seconds, and the message is still there though fully
  // faded. Four more pass the 120 that make up its life.
  Frames(58);
  EXPECT_EQ(Spawned("FloatingMessage"), message);
  Frames(4);
  EXPECT_EQ(Spawned("FloatingMessage"), nullptr);
}

TEST_F(PopUps, AnExpandingMessageGrowsAndFadesInItsOwnColour) {
  gui->ShowExpandingMessage("GO");
  GameObject* message = Spawned("ExpandingMessage");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->parent(), canvas);
  EXPECT_EQ(TextOn(message), "GO");
  auto* expanding = message->GetComponent<game::ExpandingMessages>();

  Frames(60);
  EXPECT_TRUE(platform::ApproxEqual(message->transform().localPosition(), Vec3::Zero()));
  // One second of growth at 100 per second on top of the starting scale of 1 gives 101. Opacity
  // falls by 0.5 per second here, half as fast as for a floating message.
  EXPECT_TRUE(platform::ApproxEqual(message->transform().localScale(), {101, 101, 101}, 0.05f));
  EXPECT_NEAR(expanding->alpha, 0.5f, 1e-4);
  const platform::Color shown = ColorOn(message);
  EXPECT_EQ(shown.r, 1);
  EXPECT_EQ(shown.g, 0.5f);
  EXPECT_EQ(shown.b, 0);
  EXPECT_NEAR(shown.a, 0.5f, 1e-4);
  Frames(58);
  EXPECT_NE(Spawned("ExpandingMessage"), nullptr);
  Frames(4);
  EXPECT_EQ(Spawned("ExpandingMessage"), nullptr);
}

TEST_F(PopUps, PopUpsStandStillWhileFrozenAndGoOnAfterwards) {
  gui->ShowFloatingMessage("a");
  gui->ShowExpandingMessage("b");
  Frames(30);
  game->PauseTime();
  Frames(600);
  GameObject* floating = Spawned("FloatingMessage");
  GameObject* expanding = Spawned("ExpandingMessage");
  ASSERT_NE(floating, nullptr);
  ASSERT_NE(expanding, nullptr);
  EXPECT_NEAR(floating->transform().localPosition().y, 50, 0.01f);
  EXPECT_NEAR(floating->GetComponent<game::FloatingMessages>()->alpha, 0.5f, 1e-4);
  // Half a second at 0.5 per second leaves 0.75; the 600 frozen frames add next to nothing.
  EXPECT_NEAR(expanding->GetComponent<game::ExpandingMessages>()->alpha, 0.75f, 1e-4);
  game->UnpauseTime();
  // Only unfrozen frames count: 30 + 88 = 118 is still within the two seconds, and five more end
  // both messages.
  Frames(88);
  EXPECT_NE(Spawned("FloatingMessage"), nullptr);
  Frames(5);
  EXPECT_EQ(Spawned("FloatingMessage"), nullptr);
  EXPECT_EQ(Spawned("ExpandingMessage"), nullptr);
}

TEST_F(PopUps, EachCallSpawnsItsOwnMessage) {
  gui->ShowFloatingMessage("one");
  gui->ShowFloatingMessage("two");
  // Counted by component, because both copies have the same name and a lookup by path gives back a
  // single object.
  size_t messages = 0;
  for (GameObject* child : canvas->children())
    if (child->GetComponent<game::FloatingMessages>()) ++messages;
  EXPECT_EQ(messages, 2u);
  EXPECT_TRUE(floatingTemplate->isTemplate());
  // The messages went into the copies, so the template is unchanged for the next call.
  EXPECT_EQ(floatingTemplate->GetComponent<platform::Text>()->text, "");
}

}  // namespace
