/*
 * Drives an engine frame by frame and checks what game code sees of input, sound, materials and
 * visibility. Probe components record state or callbacks as the frames run, and the tests compare
 * those records with expected lists, so the order of event, frame and check matters throughout.
 * Fixtures hold the engine as their first member that later ones are built from, which makes the
 * order of declaration part of the setup. Each test gets a new fixture and engine, so nothing
 * carries over from one to the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/data/assets.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/ui/input.h"
#include "platform/render/rendering.h"
#include "platform/ui/ui.h"
#include "platform/engine/behaviour.h"

using platform::AudioChange;
using platform::AudioSource;
using platform::Color;
using platform::Engine;
using platform::GameObject;
using platform::Material;
using platform::Renderer;
using platform::TouchPhase;
using platform::Vec2;
using platform::Vec3;
using Calls = std::vector<std::string>;

namespace {

// ---- input ---------------------------------------------------------------------

// Reads the input state the way game code does: during the frame.
class InputProbe : public platform::Behaviour {
  KB_COMPONENT_PLAIN(InputProbe)
 public:
  Calls keys;  // per frame: D(own) H(eld) U(p) or '-'
  // A frame without touches still adds an empty list, so index i is always frame i + 1.
  std::vector<std::vector<platform::Touch>> touches;
  void OnFrame() override {
    const platform::Input& input = engine().input();
    // The tests press "Escape" by name and the probe reads through kBackKey, so they also hold the
    // two to the same key.
    const std::string_view back = platform::Input::kBackKey;
    keys.push_back(std::string(input.GetKeyDown(back) ? "D" : "-") + (input.GetKey(back) ? "H" : "-") +
                   (input.GetKeyUp(back) ? "U" : "-"));
    touches.push_back(input.touches());
  }
};

struct InputFrames : ::testing::Test {
  static constexpr double kFrame = 1.0 / 30;
  Engine engine;
  InputProbe* probe = engine.CreateObject("Probe")->AddComponent<InputProbe>();
};

TEST_F(InputFrames, KeyDownAndUpLastOneFrameAndTheKeyIsHeldBetween) {
  platform::Input& input = engine.input();
  // Each entry acts between two frames and gives the three letters the probe must record in the
  // frame that follows. The entries build on one another: a second down is ignored only because
  // the first still holds.
  const struct {
    std::function<void()> between;
    const char* seen;
  } frames[] = {
      {[&] { input.SetKeyDown("Escape"); }, "DH-"},
      {[&] { input.SetKeyDown("Escape"); }, "-H-"},  // already held: no second down
      {[] {}, "-H-"},
      {[&] { input.SetKeyUp("Escape"); }, "--U"},
      {[] {}, "---"},
      // Down and up before any frame saw it: held for one frame, up the next.
      {[&] {
         // If the release took effect at once, code that looks at the keys once per frame would
         // miss a quick press altogether.
         input.SetKeyDown("Escape");
         input.SetKeyUp("Escape");
       }, "DH-"},
      {[] {}, "--U"},
      {[] {}, "---"},
      {[&] { input.SetKeyUp("Escape"); }, "---"},  // never down
  };
  for (const auto& frame : frames) {
    frame.between();
    engine.Frame(kFrame);
  }
  Calls expected;
  for (const auto& frame : frames) expected.push_back(frame.seen);
  EXPECT_EQ(probe->keys, expected);
  EXPECT_FALSE(input.GetKey("escape"));  // names are case-sensitive
}

TEST_F(InputFrames, PointerEventsBecomeTouchesWithPhases) {
  platform::Interface& ui = engine.ui();
  ui.PointerDown(2, {100, 100});
  engine.Frame(kFrame);
  ui.PointerMove(2, {110, 95});
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  ui.PointerUp(2, {110, 95});
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  // Even so the tap must span two frames, Began and then Ended; the third frame run below shows
  // that it is gone afterwards.
  ui.Click({50, 50}, 7);  // down and up within one frame
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  engine.Frame(kFrame);

  struct Seen {
    TouchPhase phase;
    Vec2 position;
    Vec2 delta;
  };
  // One entry per frame, with nullopt for a frame without a touch. The delta is the move since the
  // frame before: {110, 95} - {100, 100} = {10, -5}. It is zero again once the finger rests, and
  // stays zero when it lifts where it already was.
  const std::vector<std::optional<Seen>> expected = {
      Seen{TouchPhase::Began, {100, 100}, {}},      Seen{TouchPhase::Moved, {110, 95}, {10, -5}},
      Seen{TouchPhase::Stationary, {110, 95}, {}},  Seen{TouchPhase::Ended, {110, 95}, {}},
      std::nullopt,                                 Seen{TouchPhase::Began, {50, 50}, {}},
      Seen{TouchPhase::Ended, {50, 50}, {}},        std::nullopt,
  };
  // One counter indexes both lists below, so a difference in length has to end the test here.
  ASSERT_EQ(probe->touches.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    const auto& touches = probe->touches[i];
    if (!expected[i]) {
      EXPECT_TRUE(touches.empty());
      continue;
    }
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, expected[i]->phase);
    EXPECT_TRUE(touches[0].position == expected[i]->position);
    EXPECT_TRUE(touches[0].deltaPosition == expected[i]->delta);
  }
  // Index 5 is the sixth frame, the first one after the click, whose second argument is the
  // finger's id.
  EXPECT_EQ(probe->touches[5][0].fingerId, 7);
  // The last frame left no touches, so even index 0 is out of range.
  EXPECT_THROW(engine.input().GetTouch(0), std::out_of_range);
}

// ---- audio ---------------------------------------------------------------------

struct Playback : ::testing::Test {
  static constexpr double kFrame = 0.125;  // exact in binary: eight frames make one second
  Engine engine;
  GameObject* car = engine.CreateObject("Car");
  AudioSource* source = car->AddComponent<AudioSource>();
  std::vector<AudioChange> heard;

  // The clip lasts 1 second, which is eight frames. The observer writes down each change it is
  // told in order, so a test can compare the whole history and notice a signal too many as well as
  // one missing.
  void SetUp() override {
    platform::Log::SetEcho(false);
    engine.assets().DeclareClip("horn", 1.0f);
    source->clip = engine.assets().Clip("horn");
    engine.audio().SetObserver([this](const platform::AudioSignal& s) { heard.push_back(s.change); });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
};

TEST_F(Playback, ClipStopsAfterItsLengthInRealTimeEvenWhenTheGameIsFrozen) {
  // At this scale game time all but stands still, while the clip must go on by real time: seven
  // frames reach 0.875 s, and the eighth reaches 1 s and ends it.
  engine.time().SetTimeScale(1e-9f);
  source->Play();
  Frames(7);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.875f);
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(heard, (std::vector<AudioChange>{AudioChange::Played, AudioChange::Finished}));
}

TEST_F(Playback, GlobalPauseHoldsEverySourceWhichStillCountsAsPlaying) {
  source->Play();
  Frames(4);
  engine.audio().SetPaused(true);
  // A hundred frames are 12.5 s, far longer than the clip, yet the position must stay at the 0.5 s
  // reached in the first four. After the resume three frames lead to 0.875 s, still playing, and
  // the fourth ends it.
  Frames(100);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.5f);
  engine.audio().SetPaused(false);
  Frames(3);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(heard, (std::vector<AudioChange>{AudioChange::Played, AudioChange::GlobalPause,
                                             AudioChange::GlobalResume, AudioChange::Finished}));
}

// A cover (an advert over the game) freezes time and sound as the game's own
// freeze does, and takes back only itself: what the game set meanwhile, or
// before, holds afterwards.
TEST_F(Playback, ACoverHoldsTimeAndSoundAndLeavesThemAsTheGameSetThem) {
  struct Case {
    const char* what;
    float scaleBefore;
    bool pausedBefore;
    float scaleSetMeanwhile;  // < 0: nothing set
    float scaleAfter;
    bool pausedAfter;
  };
  // In the second row the game's own freeze is there first, so lifting the cover must not thaw it.
  // In the third the game asks for 0.5 under the cover, which must show only once the cover is
  // gone.
  const Case cases[] = {
      {"running", 1, false, -1, 1, false},
      {"frozen by the game", 1e-9f, true, -1, 1e-9f, true},
      {"set to half while covered", 1, false, 0.5f, 0.5f, false},
  };
  for (const Case& c : cases) {
    engine.time().SetTimeScale(c.scaleBefore);
    engine.audio().SetPaused(c.pausedBefore);
    source->Play();
    // Whatever the setup above signalled is dropped, so the list compared below holds only what
    // covering and uncovering cause.
    heard.clear();
    const double gameTime = engine.time().time();
    engine.SetCovered(true);
    EXPECT_TRUE(engine.covered());
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1e-9f) << c.what;
    EXPECT_TRUE(engine.audio().paused()) << c.what;
    if (c.scaleSetMeanwhile >= 0) engine.time().SetTimeScale(c.scaleSetMeanwhile);
    const float heardAt = source->time();
    Frames(8);
    // Eight covered frames are 1 s of real time, which at 1e-9 moves game time by about a
    // billionth of a second, hence a tolerance. If the 0.5 set meanwhile applied already, game
    // time would gain half a second and fail here.
    EXPECT_NEAR(engine.time().time(), gameTime, 1e-6) << c.what;
    EXPECT_FLOAT_EQ(source->time(), heardAt) << c.what;
    engine.SetCovered(false);
    EXPECT_FLOAT_EQ(engine.time().timeScale(), c.scaleAfter) << c.what;
    EXPECT_EQ(engine.audio().paused(), c.pausedAfter) << c.what;
    const std::vector<AudioChange> told =
        c.pausedBefore ? std::vector<AudioChange>{}
                       : std::vector<AudioChange>{AudioChange::GlobalPause, AudioChange::GlobalResume};
    EXPECT_EQ(heard, told) << c.what << ": the sound is told only what it hears change";
    // The rows share one engine and one source, so each leaves the source stopped for the next.
    source->Stop();
  }
}

TEST_F(Playback, LoopingClipWrapsAround) {
  source->loop = true;
  source->Play();
  // Twenty frames are 2.5 s over a clip of 1 s: it has wrapped twice and stands at 0.5 s.
  Frames(20);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.5f);
}

TEST_F(Playback, PausedSourceIsNotPlayingAndResumesWhereItWas) {
  source->Play();
  Frames(2);
  source->Pause();
  // The position stays at the 0.25 s reached in two frames. A source paused by itself reports that
  // it is not playing, unlike one held by the global pause.
  Frames(10);
  EXPECT_FALSE(source->isPlaying());
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.25f);
}

TEST_F(Playback, PlayOnAwakeStartsOnEnableAndSwitchingOffStops) {
  car->SetActive(false);
  // Set while the object is off, so the start can come only from switching it on. No frame is run
  // in this test: playing starts and stops within SetActive itself.
  source->playOnAwake = true;
  source->Play();  // not active: nothing
  EXPECT_FALSE(source->isPlaying());
  car->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  car->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  // The refused Play left no signal, so the single Played here comes from switching the object on.
  EXPECT_EQ(heard, (std::vector<AudioChange>{AudioChange::Played, AudioChange::Stopped}));

  source->clip = nullptr;
  car->SetActive(true);
  EXPECT_FALSE(source->isPlaying());  // no clip, nothing to play
}

// ---- assets and materials ----------------------------------------------------

TEST(Assets, EachNameKeepsOneAssetForTheEnginesLife) {
  Engine engine;
  platform::Assets& assets = engine.assets();
  // The address is kept to show that declaring a name again reuses the same object, so pointers
  // taken earlier see the new contents.
  Material* paint = &assets.DeclareMaterial("Paint", Color::Red(), "metal");
  EXPECT_EQ(assets.Material("Paint"), paint);
  EXPECT_EQ(paint->mainTexture(), "metal");
  EXPECT_EQ(&assets.DeclareMaterial("Paint"), paint);  // declared again: same asset, emptied
  EXPECT_EQ(paint->color(), Color::White());
  EXPECT_EQ(paint->mainTexture(), "");
  EXPECT_EQ(assets.Material("Chrome"), nullptr);

  EXPECT_EQ(assets.Clip("horn"), nullptr);
  const platform::AudioClip* horn = &assets.DeclareClip("horn", 2);
  // The length changes in place from 2 to 3, which the pointer taken before must see.
  EXPECT_EQ(&assets.DeclareClip("horn", 3), horn);
  EXPECT_FLOAT_EQ(horn->length, 3);

  // A sprite needs no declaration: asking for a name is enough to get one. Materials and clips
  // give null until they are declared, and for sprites only the empty name does.
  EXPECT_EQ(assets.Sprite("wheel"), assets.Sprite("wheel"));
  EXPECT_EQ(assets.Sprite("wheel")->name, "wheel");
  EXPECT_EQ(assets.Sprite(""), nullptr);
}

struct Materials : ::testing::Test {
  Engine engine;
  Material* paint = &engine.assets().DeclareMaterial("Paint", Color::Red());
  Renderer* mine = engine.CreateObject("Mine")->AddComponent<Renderer>();
  Renderer* theirs = engine.CreateObject("Theirs")->AddComponent<Renderer>();

  // Both renderers start on one asset, so a change that leaks from one to the other shows.
  void SetUp() override {
    mine->SetSharedMaterial(paint);
    theirs->SetSharedMaterial(paint);
  }
  // Goes through the type's field table, where the material appears as its asset's name, so the
  // tests can check that this way in agrees with the direct getters.
  static std::string MaterialSetting(const Renderer& r) {
    return r.type().FindField("material")->read(r).AsString();
  }
};

TEST_F(Materials, PrivateCopyOnFirstUseLeavesTheSharedOneUntouched) {
  Material& own = mine->material();
  own.SetColor({0, 0, 1, 1});
  own.SetMainTextureOffset({0.5f, 0});
  EXPECT_EQ(&mine->material(), &own);  // made once
  // The copy keeps the asset's name, so neither name() nor the setting tells the two apart;
  // hasPrivateMaterial() does.
  EXPECT_EQ(own.name(), "Paint");
  EXPECT_EQ(MaterialSetting(*mine), "Paint");
  EXPECT_EQ(paint->color(), Color::Red());
  EXPECT_TRUE(paint->mainTextureOffset() == Vec2{});
  EXPECT_EQ(theirs->drawnMaterial(), paint);
  EXPECT_EQ(mine->drawnMaterial()->color(), (Color{0, 0, 1, 1}));

  paint->SetColor("_EmissionColor", Color::Black());  // the asset itself: shared, not the copy
  EXPECT_TRUE(theirs->drawnMaterial()->HasColor("_EmissionColor"));
  EXPECT_FALSE(mine->drawnMaterial()->HasColor("_EmissionColor"));

  // Setting a shared material drops the private copy even when it is the asset the copy came from,
  // so the blue is gone and red is drawn again. The reference own is not used after this.
  mine->SetSharedMaterial(paint);
  EXPECT_FALSE(mine->hasPrivateMaterial());
  EXPECT_EQ(mine->drawnMaterial()->color(), Color::Red());
}

TEST_F(Materials, MaterialSettingIsWrittenByAssetName) {
  Material* chrome = &engine.assets().DeclareMaterial("Chrome", Color::White());
  // Called only for its effect: it makes a private copy, so that the write below has one to drop.
  mine->material();
  const platform::FieldInfo* field = mine->type().FindField("material");
  field->write(*mine, platform::Value("Chrome"));
  EXPECT_EQ(mine->sharedMaterial(), chrome);
  EXPECT_FALSE(mine->hasPrivateMaterial());
  EXPECT_EQ(MaterialSetting(*mine), "Chrome");
  // A name that was never declared must throw and leave Chrome in place, so a failed write has no
  // partial effect.
  EXPECT_THROW(field->write(*mine, platform::Value("Gold")), std::invalid_argument);
  EXPECT_EQ(mine->sharedMaterial(), chrome);
}

// ---- visibility ----------------------------------------------------------------

class VisibilityProbe : public platform::Behaviour {
  KB_COMPONENT_PLAIN(VisibilityProbe)
 public:
  // Emptied before each step, so it holds only what that step caused.
  Calls calls;
  void OnBecameVisible() override { calls.push_back("visible"); }
  void OnBecameInvisible() override { calls.push_back("invisible"); }
};

struct Visibility : ::testing::Test {
  Engine engine;
  GameObject* eye = engine.CreateObject("Main Camera");
  platform::Camera* camera = eye->AddComponent<platform::Camera>();
  GameObject* box = engine.CreateObject("Box");
  Renderer* renderer = box->AddComponent<Renderer>();
  VisibilityProbe* probe = box->AddComponent<VisibilityProbe>();

  void SetUp() override {
    // The main camera is found by this tag; a step below takes the tag away to leave the scene
    // without one.
    eye->SetTag("MainCamera");
    box->transform().SetPosition({0, 0, 10});
  }
};

TEST_F(Visibility, ChangesAreToldOncePerChangeAndForcedModesWinOverTheCamera) {
  // The steps run in order on one scene, each starting from where the last left it, so moving or
  // removing one changes what the later ones should expect. An empty list means that nothing
  // changed, not that the box is hidden: "off to the side" tells nothing because the box was
  // already out of view past the far plane. Switching the object off is silent, yet switching it
  // on tells "visible" anew.
  const struct {
    const char* step;
    std::function<void()> act;
    Calls told;
  } steps[] = {
      {"in front of the camera", [] {}, {"visible"}},
      {"nothing changes", [] {}, {}},
      {"behind the camera", [&] { box->transform().SetPosition({0, 0, -10}); }, {"invisible"}},
      {"forced on", [&] { renderer->ForceVisibility(true); }, {"visible"}},
      {"back to the camera", [&] { renderer->ForceVisibility(std::nullopt); }, {"invisible"}},
      {"in front again", [&] { box->transform().SetPosition({0, 0, 10}); }, {"visible"}},
      {"forced off", [&] { renderer->ForceVisibility(false); }, {"invisible"}},
      {"camera again", [&] { renderer->ForceVisibility(std::nullopt); }, {"visible"}},
      {"past the far plane", [&] { box->transform().SetPosition({0, 0, 600}); }, {"invisible"}},
      {"off to the side", [&] { box->transform().SetPosition({100, 0, 10}); }, {}},
      {"edge inside the view", [&] { box->transform().SetPosition({10.6f, 0, 10}); }, {"visible"}},
      {"camera turned round", [&] { eye->transform().SetEulerAngles({0, 180, 0}); }, {"invisible"}},
      {"camera turned back", [&] { eye->transform().SetEulerAngles({0, 0, 0}); }, {"visible"}},
      {"renderer disabled", [&] { renderer->SetEnabled(false); }, {"invisible"}},
      {"disabled even when forced", [&] { renderer->ForceVisibility(true); }, {}},
      {"renderer enabled", [&] { renderer->SetEnabled(true); }, {"visible"}},
      {"no main camera", [&] {
         // The forced mode must be lifted first, since a forced renderer is visible even without a
         // camera, as the next step shows.
         renderer->ForceVisibility(std::nullopt);
         eye->SetTag("Untagged");
       }, {"invisible"}},
      {"no camera but forced", [&] { renderer->ForceVisibility(true); }, {"visible"}},
      {"object off: no message", [&] { box->SetActive(false); }, {}},
      {"object on", [&] { box->SetActive(true); }, {"visible"}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    probe->calls.clear();
    s.act();
    engine.Frame(1.0 / 60);
    EXPECT_EQ(probe->calls, s.told);
  }
}

TEST_F(Visibility, ReadableStateAndTheMainCamera) {
  EXPECT_EQ(engine.rendering().mainCamera(), camera);
  // A disabled camera is not the main camera although it keeps its tag. Both changes must show at
  // once, with no frame between.
  camera->SetEnabled(false);
  EXPECT_EQ(engine.rendering().mainCamera(), nullptr);
  camera->SetEnabled(true);
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(renderer->type().FindField("visible")->read(*renderer).AsBool());
  EXPECT_TRUE(renderer->type().FindField("enabled")->read(*renderer).AsBool());
  // A point on the camera's axis falls in the middle of the view, at 0.5 both ways. Here z is the
  // distance in front of the camera, 10, and not a share of the depth.
  const Vec3 centre = camera->WorldToViewportPoint({0, 0, 10});
  EXPECT_FLOAT_EQ(centre.x, 0.5f);
  EXPECT_FLOAT_EQ(centre.y, 0.5f);
  EXPECT_FLOAT_EQ(centre.z, 10);
}

}  // namespace
