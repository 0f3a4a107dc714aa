/*
 * Checks three separate components on a bare engine: a looping horn, a blinker that shows and
 * hides an object, and one that writes colours to a renderer's material. Objects are built
 * switched off, so a component's fields are set before it is enabled, which is when each of the
 * three does its setup. The tests then move time on in steps of 0.125 s or switch the component
 * off and on, and read the audio source, lamp or material back.
 */
#include <gtest/gtest.h>

#include "controls/dynamic_shader_colors.h"
#include "controls/horn.h"
#include "controls/povorot.h"
#include "platform/data/assets.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/render/rendering.h"

namespace {

using platform::Color;
using platform::GameObject;

class CockpitEffects : public ::testing::Test {
 protected:
  // Exact in binary, so 0.5 s is four frames.
  static constexpr double kDt = 0.125;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  // An object switched off while `build` adds and sets its components, then on.
  template <class F> GameObject* Make(const char* name, F&& build) {
    GameObject* o = engine.CreateObject(name);
    // A new object starts active, so it is switched off before `build` runs; otherwise a component
    // could be enabled with its fields still unset.
    o->SetActive(false);
    build(*o);
    o->SetActive(true);
    return o;
  }
  platform::Engine engine;
};

// ---- Horn ----------------------------------------------------------------------------

TEST_F(CockpitEffects, TheHornAddsItsOwnSourceOnceAndLoopsFromPlayToStop) {
  const platform::AudioClip* beep = &engine.assets().DeclareClip("beep", 0.5f);
  const platform::AudioClip* tune = &engine.assets().DeclareClip("tune", 2);
  // Filled in from inside the lambda, because `Make` returns only the object. The capture by
  // reference is fine as `build` runs before `Make` returns.
  game::Horn* horn = nullptr;
  GameObject* car = Make("Car", [&](GameObject& o) {
    horn = o.AddComponent<game::Horn>();
    horn->defaultHorn = beep;
  });
  ASSERT_TRUE(horn->source);
  EXPECT_EQ(&horn->source->gameObject(), car);
  EXPECT_EQ(horn->source->clip, beep);
  EXPECT_FALSE(horn->IsPlaying());

  horn->PlayHorn();
  // 12 frames are 1.5 s against a clip of 0.5 s, so the horn can still be playing only if it
  // loops.
  Frames(12);  // three times the clip
  EXPECT_TRUE(horn->IsPlaying());
  horn->StopHorn();
  EXPECT_FALSE(horn->IsPlaying());
  EXPECT_FALSE(horn->source->loop);

  horn->SetCustomHorn(tune);
  EXPECT_EQ(horn->source->clip, tune);
  horn->Reset();
  EXPECT_EQ(horn->source->clip, beep);

  // Enabled again: the same source, back on the default sound.
  horn->SetCustomHorn(tune);
  // Switched off with the custom sound set: enabling must bring back the default sound and reuse
  // the source, so the car still has one and not two.
  horn->SetEnabled(false);
  horn->SetEnabled(true);
  EXPECT_EQ(car->GetComponents<platform::AudioSource>().size(), 1u);
  EXPECT_EQ(horn->source->clip, beep);
}

TEST_F(CockpitEffects, AHornNeverEnabledHasNoSourceAndIgnoresCalls) {
  game::Horn* horn = nullptr;
  Make("Car", [&](GameObject& o) {
    horn = o.AddComponent<game::Horn>();
    // Disabled while the object is off, so switching the object on does not enable it and no
    // source is made. Play and stop must then cope with having none.
    horn->SetEnabled(false);
  });
  horn->PlayHorn();
  horn->StopHorn();
  EXPECT_FALSE(horn->source);
  EXPECT_FALSE(horn->IsPlaying());
}

// ---- Povorot -------------------------------------------------------------------------

TEST_F(CockpitEffects, TheBlinkerIsOnForHalfASecondThenOffForHalfASecond) {
  GameObject* lamp = engine.CreateObject("Lamp");
  // The lamp starts off, so finding it lit afterwards shows that enabling the blinker did it.
  lamp->SetActive(false);
  game::Povorot* blinker = nullptr;
  Make("Blinker", [&](GameObject& o) {
    blinker = o.AddComponent<game::Povorot>();
    blinker->target = lamp;
  });
  EXPECT_TRUE(lamp->activeSelf());  // shown when enabled
  // The half second counts from enabling. Frames 1 to 3 reach 0.375 s and stay lit; frame 4
  // reaches 0.5 s exactly and switches off. From there each state lasts four frames: off for 4 to
  // 7, lit for 8 to 11, off at 12.
  const bool shown[] = {true, true, true, false, false, false, false, true, true, true, true, false};
  for (size_t i = 0; i < std::size(shown); ++i) {
    Frames(1);
    EXPECT_EQ(lamp->activeSelf(), shown[i]) << "frame " << i + 1;
  }
  EXPECT_TRUE(blinker->isLightsEnabled() == lamp->activeSelf());
}

TEST_F(CockpitEffects, DisablingTheBlinkerLeavesItsTargetOffAndEnablingStartsAFullPeriodLit) {
  GameObject* lamp = engine.CreateObject("Lamp");
  game::Povorot* blinker = nullptr;
  Make("Blinker", [&](GameObject& o) {
    blinker = o.AddComponent<game::Povorot>();
    blinker->target = lamp;
  });
  // Uses up 0.25 s of the lit half. If enabling did not restart the timer, the lamp would go off
  // two frames after it instead of four.
  Frames(2);
  blinker->SetEnabled(false);
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_FALSE(blinker->isLightsEnabled());
  // 1.25 s is more than two switches, so a blinker that still ran would have had time to light the
  // lamp.
  Frames(10);
  EXPECT_FALSE(lamp->activeSelf());
  blinker->SetEnabled(true);
  EXPECT_TRUE(lamp->activeSelf());
  EXPECT_FLOAT_EQ(blinker->timer, 0.5f);
  Frames(3);
  EXPECT_TRUE(lamp->activeSelf());
  Frames(1);
  EXPECT_FALSE(lamp->activeSelf());
}

TEST_F(CockpitEffects, ABlinkerWithoutATargetDoesNothing) {
  game::Povorot* blinker = nullptr;
  Make("Blinker", [&](GameObject& o) { blinker = o.AddComponent<game::Povorot>(); });
  Frames(10);
  blinker->SetLightsEnabled(true);
  // Without a target the flag stays false even when asked to be true, and the timer still holds
  // its full 0.5 s after ten frames.
  EXPECT_FALSE(blinker->isLightsEnabled());
  EXPECT_FLOAT_EQ(blinker->timer, 0.5f);
}

// ---- DynamicShaderColors -------------------------------------------------------------

TEST_F(CockpitEffects, ShaderColoursAreSetOnTheRenderersOwnMaterialWhenEnabledAndDisabled) {
  platform::Material& paint = engine.assets().DeclareMaterial("paint", Color{0.2f, 0.2f, 0.2f, 1});
  platform::Renderer* renderer = nullptr;
  Make("Body", [&](GameObject& o) {
    renderer = o.AddComponent<platform::Renderer>();
    renderer->SetSharedMaterial(&paint);
  });
  game::DynamicShaderColors* colors = nullptr;
  Make("Glow", [&](GameObject& o) {
    colors = o.AddComponent<game::DynamicShaderColors>();
    // The renderer sits on another object and is reached through this pointer, so switching Glow
    // off later leaves Body active.
    colors->renderer = renderer;
    // Each entry is a property name, the colour for disabled and then the colour for enabled.
    colors->colors = {game::DynamicColor{"_EmissionColor", {0, 0, 0, 1}, {1, 0.5f, 0, 1}},
                      game::DynamicColor{"_Color", {0.1f, 0.1f, 0.1f, 1}, {1, 1, 1, 1}}};
  });
  // Asked before the first call to `material()`, so the private material must come from the
  // component and not from the test's own reads.
  ASSERT_TRUE(renderer->hasPrivateMaterial());
  EXPECT_EQ(renderer->material().GetColor("_EmissionColor"), (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(renderer->material().GetColor("_Color"), Color::White());
  EXPECT_FALSE(paint.HasColor("_EmissionColor"));  // the shared asset is untouched
  // Disabling writes the listed off colours; it does not restore what was there. `_Color` becomes
  // 0.1 grey, not the 0.2 grey of the shared paint.
  colors->gameObject().SetActive(false);
  EXPECT_EQ(renderer->material().GetColor("_EmissionColor"), Color::Black());
  EXPECT_EQ(renderer->material().GetColor("_Color"), (Color{0.1f, 0.1f, 0.1f, 1}));
  EXPECT_EQ(paint.color(), (Color{0.2f, 0.2f, 0.2f, 1}));
}

}  // namespace
