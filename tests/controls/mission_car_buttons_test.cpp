// The mission scene's car buttons: a held button for the horn, and the
// light buttons on the scene's main object working the car chosen in the
// garage, which the mission scene's controller gives.

#include <gtest/gtest.h>

#include <string>

#include "controls/car_buttons.h"
#include "controls/car_lights.h"
#include "controls/hold_button.h"
#include "controls/horn.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/data/assets.h"
#include "platform/data/prefs_store.h"
#include "platform/render/rendering.h"
#include "platform/ui/ui.h"
#include "scenes/game_controller.h"

namespace {

using platform::GameObject;

// One button on a canvas, pressed through the UI's pointer events and not by calling its methods.
// The two counters show how often it reported a press and a release, which held() alone could not
// tell.
class HeldButton : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60;

  void SetUp() override {
    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    widget = engine.CreateObject("BtnHorn", canvas);
    widget->transform().SetRect({0, 0}, {80, 80});
    widget->AddComponent<platform::Image>();
    button = widget->AddComponent<game::HoldButton>();
    button->onDown.AddListener([this] { ++downs; });
    button->onUp.AddListener([this] { ++ups; });
    // One frame runs before the first touch, so the button is up and running when a test begins.
    engine.Frame(kDt);
  }
  // Each finger has its own pointer number, so two of them can rest on the button together. The
  // frame afterwards gives the engine its turn before the counts are read.
  void Down(int finger) {
    engine.ui().PointerDown(finger, engine.ui().ScreenCentreOf(*widget));
    engine.Frame(kDt);
  }
  void Up(int finger) {
    engine.ui().PointerUp(finger, engine.ui().ScreenCentreOf(*widget));
    engine.Frame(kDt);
  }

  platform::Engine engine;
  GameObject* widget = nullptr;
  game::HoldButton* button = nullptr;
  int downs = 0;
  int ups = 0;
};

// The fingers on the button go 1, 2, 1, 0. Only the step from none to one reports a press and only
// the step back to none reports a release, so lifting the first finger while the second rests
// changes nothing.
TEST_F(HeldButton, IsHeldFromTheFirstFingerDownToTheLastFingerUp) {
  Down(0);
  EXPECT_EQ(downs, 1);
  EXPECT_TRUE(button->held());
  Down(1);
  Up(0);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 0);
  EXPECT_TRUE(button->held());
  Up(1);
  EXPECT_EQ(ups, 1);
  EXPECT_FALSE(button->held());
}

TEST_F(HeldButton, HiddenWhileHeldItLetsGoAtOnceAndTheLateLiftDoesNothing) {
  Down(0);
  // No frame runs before the checks, so the release has to come from the hiding itself and not
  // from a later update.
  widget->SetActive(false);
  EXPECT_EQ(ups, 1);
  EXPECT_FALSE(button->held());
  // Shown again before the finger lifts, the button could receive that lift; as it is no longer
  // held, the count must stay at 1.
  widget->SetActive(true);
  Up(0);
  EXPECT_EQ(ups, 1);
  // Hidden while not held: nothing to let go of.
  widget->SetActive(false);
  EXPECT_EQ(ups, 1);
}

// The mission scene's main object with its controller and the car buttons;
// two cars, the second chosen in the garage.
class MissionCarButtons : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60;

  void SetUp() override {
    platform::PrefsStore::SetCurrent(platform::PrefsStore::InMemory());
    // Written before the main object is switched on, so the choice is there when the controller
    // wakes. Index 1 also differs from the first car, so falling back to index 0 would show up in
    // the tests.
    platform::PrefsStore::Current().WriteInt("SelectedCarIndex", 1);
    lampOn = &engine.assets().DeclareMaterial("lampOn", platform::Color{1, 1, 0.8f, 1});
    lampOff = &engine.assets().DeclareMaterial("lampOff", platform::Color{0.3f, 0.3f, 0.3f, 1});
    const platform::AudioClip* horn = &engine.assets().DeclareClip("horn", 1.5f);

    GameObject* main = engine.CreateObject("Main");
    main->SetTag("MAIN");
    // Kept off while the cars are built and listed; the controller and the buttons then start with
    // the full list.
    main->SetActive(false);
    auto* game = main->AddComponent<game::GameController>();
    buttons = main->AddComponent<game::CarButtons>();
    for (int i = 0; i < 2; ++i) {
      cars[i] = engine.CreateObject("Car" + std::to_string(i));
      // Both cars get the same horn and lights, so a button that worked the wrong car would be
      // noticed.
      cars[i]->AddComponent<game::Horn>()->defaultHorn = horn;
      headLamps[i] = engine.CreateObject("HeadLamp", cars[i]);
      // The lamp starts with the off material, so finding lampOn on it later proves that the light
      // button changed it.
      headLamps[i]->AddComponent<platform::Renderer>()->SetSharedMaterial(lampOff);
      auto* lights = cars[i]->AddComponent<game::CarLights>();
      lights->lightOnMaterial.shared = lampOn;
      lights->lightOffMaterial.shared = lampOff;
      lights->frontLight = headLamps[i];
      game->cars.push_back(cars[i]);
    }

    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    hornButton = engine.CreateObject("BtnHorn", canvas);
    hornButton->transform().SetRect({0, 0}, {80, 80});
    hornButton->AddComponent<platform::Image>();
    auto* hold = hornButton->AddComponent<game::HoldButton>();
    // The handlers are bound by name, so these strings must match the methods of CarButtons; the
    // compiler does not notice a rename.
    hold->onDown.persistent.push_back({buttons, "OnBtnHornDown", {}, false});
    hold->onUp.persistent.push_back({buttons, "OnBtnHornUp", {}, false});

    main->SetActive(true);
    engine.Frame(kDt);
  }
  // Uses finger 0 for both press and release, so a release always belongs to the press before it.
  void Press(bool down) {
    const platform::Vec2 at = engine.ui().ScreenCentreOf(*hornButton);
    if (down) engine.ui().PointerDown(0, at);
    else engine.ui().PointerUp(0, at);
    engine.Frame(kDt);
  }
  bool Sounds(int car) const { return cars[car]->GetComponent<game::Horn>()->IsPlaying(); }

  platform::Engine engine;
  platform::Material* lampOn = nullptr;
  platform::Material* lampOff = nullptr;
  GameObject* cars[2] = {};
  GameObject* headLamps[2] = {};
  game::CarButtons* buttons = nullptr;
  GameObject* hornButton = nullptr;
};

TEST_F(MissionCarButtons, TheLightButtonsWorkTheChosenCar) {
  EXPECT_EQ(buttons->curCar.get(), cars[1]);
  // Called directly, without a pointer or a further frame: the flag and the lamp's material must
  // both change within the call.
  buttons->OnBtnFrontLight();
  EXPECT_TRUE(cars[1]->GetComponent<game::CarLights>()->frontLightOn);
  EXPECT_EQ(headLamps[1]->GetComponent<platform::Renderer>()->sharedMaterial(), lampOn);
  EXPECT_FALSE(cars[0]->GetComponent<game::CarLights>()->frontLightOn);
}

TEST_F(MissionCarButtons, TheHornOfTheChosenCarSoundsWhileItsButtonIsHeld) {
  Press(true);
  EXPECT_TRUE(Sounds(1));
  EXPECT_FALSE(Sounds(0));
  // 120 frames are two seconds, longer than the 1.5 second clip, so a horn that still sounds here
  // must be looping.
  for (int i = 0; i < 120; ++i) engine.Frame(kDt);
  EXPECT_TRUE(Sounds(1));
  Press(false);
  EXPECT_FALSE(Sounds(1));
  // A button hidden while held (the found car's drive hides the car buttons)
  // does not leave the horn sounding.
  Press(true);
  // The finger is still down and no frame follows, so the horn has to stop through the button's
  // own release on being hidden.
  hornButton->SetActive(false);
  EXPECT_FALSE(Sounds(1));
}

}  // namespace
