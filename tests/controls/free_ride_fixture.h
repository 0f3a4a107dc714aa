/*
 * Gives the scene tests one base class that resets shared state, builds the scene in code and
 * offers pointer and key helpers. SetUp prepares the store, settings, materials and clip; Load
 * then registers the builders as a scene, loads it and runs one frame. The builders fill the
 * public pointers, which are null until then, and WireMain connects the objects once they all
 * exist. Helpers that press something also advance the engine, so a test sees the effect as soon
 * as the call returns.
 */
#pragma once
// A free-ride scene built in code and placed as a scene load would place it:
// the cars, the follow camera, the main object (GameController2,
// GuiController2, CarButtons) and a canvas with the control-choice panel,
// the drive panel, the light and horn buttons, the speed readout, the reset
// and pause buttons and the pause menu. Frames run at a fixed 1/60 s.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/car_buttons.h"
#include "controls/car_lights.h"
#include "controls/horn.h"
#include "controls/mobile_buttons.h"
#include "controls/toggle_controls.h"
#include "platform/data/assets.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/ui/input.h"
#include "platform/physics/physics.h"
#include "platform/data/prefs_store.h"
#include "platform/render/rendering.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_button_control.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "platform/vehicle/vehicle_wheel_control.h"
#include "scenes/game_controller2.h"
#include "scenes/gui_controller2.h"

namespace free_ride_testing {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

// The colours differ from one another, so a check on a light button tells exactly which one it was
// given. WireMain passes them to `gui`.
inline constexpr Color kInactive{1, 1, 1, 0.5f};
inline constexpr Color kTurn{0, 1, 0, 1};
inline constexpr Color kHazard{1, 0.5f, 0, 1};
inline constexpr Color kHighBeam{0, 0.5f, 1, 1};

// GoogleTest makes a new object of this class for each test, so the engine and the pointers start
// fresh. The preferences store and vehicle settings are reached statically and outlive a test,
// which is why SetUp has to reset them.
class FreeRideScene : public ::testing::Test {
 public:
  static constexpr double kDt = 1.0 / 60;
  // The time scale expected while paused: tiny, but not zero.
  static constexpr float kFrozen = 1e-9f;
  static constexpr int kCarCount = 2;

  void SetUp() override {
    platform::PrefsStore::SetCurrent(platform::PrefsStore::InMemory());
    platform::VehicleSettings::ResetToDefaults();
    // Declared here and not in the builders, because BuildCars and BuildLamps hand these pointers
    // out and need them set before Load.
    lampOn = &engine.assets().DeclareMaterial("lampOn", Color{1, 1, 0.8f, 1});
    lampTurn = &engine.assets().DeclareMaterial("lampTurn", Color{1, 0.6f, 0, 1});
    lampOff = &engine.assets().DeclareMaterial("lampOff", Color{0.3f, 0.3f, 0.3f, 1});
    hornClip = &engine.assets().DeclareClip("horn", 1.2f);
  }

  // Builds the scene as a load would place it, with `configure` run on the
  // built objects before anything wakes, then runs the first frame.
  void Load(const std::function<void()>& configure = {}) {
    // `configure` is captured by value, so the scene keeps its own copy after Load returns and its
    // argument is gone.
    engine.RegisterScene("freeride", [this, configure](platform::Engine&) {
      // The comma puts both calls under the one `if`.
      if (!carsLast) BuildCars(), BuildCamera();
      BuildMain();
      BuildCanvas();
      if (carsLast) BuildCars(), BuildCamera();
      // Has to follow the builders: with carsLast set, the cars and the start point are still null
      // until the line above has run.
      WireMain();
      // Comes after the wiring so that a test can undo part of it, as one does by clearing
      // game->cars.
      if (configure) configure();
    });
    engine.LoadSceneNow("freeride");
    // Tests therefore begin after one frame, with start-up work already done.
    engine.Frame(kDt);
  }

  void Frames(int n, double dt = kDt) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  // Presses and releases with no frame between, then runs one. Use Down and Up where the time held
  // matters. The widget must exist already, so call this after Load.
  void Click(GameObject* widget) {
    const Vec2 at = engine.ui().ScreenCentreOf(*widget);
    engine.ui().PointerDown(0, at);
    engine.ui().PointerUp(0, at);
    Frames(1);
  }
  // Give Up the same pointer number. Two widgets can be held at once only with different numbers.
  void Down(GameObject* widget, int pointer = 0) {
    engine.ui().PointerDown(pointer, engine.ui().ScreenCentreOf(*widget));
    Frames(1);
  }
  // The place is worked out again at the release, so it follows a widget that has moved since it
  // was pressed.
  void Up(GameObject* widget, int pointer = 0) {
    engine.ui().PointerUp(pointer, engine.ui().ScreenCentreOf(*widget));
    Frames(1);
  }
  // Down for one frame and up for the next, so that a second call counts as a new press.
  void BackKey() {
    engine.input().SetKeyDown("Escape");
    Frames(1);
    engine.input().SetKeyUp("Escape");
    Frames(1);
  }
  Vec2 ScreenOf(const platform::Component* c) { return engine.ui().ScreenCentreOf(c->gameObject()); }
  // For the lamp objects only: the glows are built without a Renderer, so there would be nothing
  // to read a material from.
  platform::Material* MaterialOf(GameObject* lamp) const {
    return lamp->GetComponent<platform::Renderer>()->sharedMaterial();
  }

  // The engine creates the scene's objects; the raw pointers below only refer to them and must not
  // be used once another scene has replaced this one.
  platform::Engine engine;
  // Places the cars and the camera after the main object and the canvas.
  bool carsLast = false;
  platform::Material* lampOn = nullptr;
  platform::Material* lampTurn = nullptr;
  platform::Material* lampOff = nullptr;
  const platform::AudioClip* hornClip = nullptr;

  // The lamps of one car, as its CarLights names them.
  struct Lamps {
    // These carry a Renderer and change material, while the glow, stopGlow, rearGlow and beam
    // objects are switched on and off. BuildLamps fills the struct by position, so a change of
    // order here needs the same change there.
    GameObject *backLeft, *frontLeft, *backRight, *frontRight, *head, *rear, *stop;
    GameObject *glowBackLeft, *glowFrontLeft, *glowBackRight, *glowFrontRight;
    GameObject *stopGlow, *rearGlow, *beam1, *beam2;
  };

  // Cars, in the garage's order.
  GameObject* cars[kCarCount] = {};
  game::CarLights* lights[kCarCount] = {};
  Lamps lamps[kCarCount] = {};
  platform::VehicleController* controllers[kCarCount] = {};
  platform::RigidBody* bodies[kCarCount] = {};
  GameObject* startPoint = nullptr;
  platform::VehicleCamera* camera = nullptr;

  // Main object.
  GameObject* main = nullptr;
  game::GameController2* game = nullptr;
  game::GuiController2* gui = nullptr;
  game::CarButtons* carButtons = nullptr;

  // Canvas.
  GameObject* canvas = nullptr;
  game::ToggleControls* chooser = nullptr;
  platform::Toggle* toggles[3] = {};
  game::MobileButtons* buttons = nullptr;
  platform::VehicleButtonControl* gas = nullptr;
  platform::VehicleButtonControl* brake = nullptr;
  platform::VehicleButtonControl* left = nullptr;
  platform::VehicleButtonControl* right = nullptr;
  platform::VehicleButtonControl* handbrake = nullptr;
  platform::VehicleButtonControl* nos = nullptr;
  platform::VehicleWheelControl* wheel = nullptr;
  GameObject* lightButtons[4] = {};  // left, hazard, right, headlights
  platform::Image* lightBackgrounds[4] = {};
  // Children of the light buttons. `gui` colours the backgrounds and `carButtons` is given these
  // icons, so the two work on separate images.
  platform::Image* lightIcons[4] = {};
  GameObject* hornButton = nullptr;
  platform::Text* speedText = nullptr;
  GameObject* resetBtn = nullptr;
  GameObject* btnPause = nullptr;
  GameObject* pauseMenu = nullptr;

 private:
  // The centre is relative to the parent: an icon at {0, 0} sits in the middle of its button,
  // wherever that button is.
  GameObject* Widget(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size) {
    GameObject* o = engine.CreateObject(name, parent);
    o->transform().SetRect(centre, size);
    return o;
  }
  // The Image is put on before T, so the object already has its graphic when the control is added.
  template <class T> T* Control(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size) {
    GameObject* o = Widget(name, parent, centre, size);
    o->AddComponent<platform::Image>();
    return o->AddComponent<T>();
  }

  void BuildCars() {
    GameObject* root = engine.CreateObject("Cars");
    for (int i = 0; i < kCarCount; ++i) {
      GameObject* car = engine.CreateObject("Car" + std::to_string(i), root);
      car->SetTag("Player");
      // Just car 0 starts active. Tests of car selection rely on this to see one car switched off
      // and another on.
      car->SetActive(i == 0);
      bodies[i] = car->AddComponent<platform::RigidBody>();
      car->AddComponent<platform::BoxCollider>();
      controllers[i] = car->AddComponent<platform::VehicleController>();
      car->AddComponent<game::Horn>()->defaultHorn = hornClip;
      lights[i] = car->AddComponent<game::CarLights>();
      lamps[i] = BuildLamps(car, *lights[i]);
      cars[i] = car;
    }
    startPoint = engine.CreateObject("StartPoint");
    // Tests repeat these numbers: x = 10 as the starting line, and a turn of 90 degrees that
    // points the car along +x.
    startPoint->transform().SetPosition({10, 0, 20});
    startPoint->transform().SetEulerAngles({0, 90, 0});
  }

  // Does two jobs: returns the objects for the tests to inspect and connects the same objects to
  // the car's CarLights.
  Lamps BuildLamps(GameObject* car, game::CarLights& l) {
    auto lamp = [&](const char* name) {
      GameObject* o = engine.CreateObject(name, car);
      // Starts with the off material, so a lamp showing another one must have been switched.
      o->AddComponent<platform::Renderer>()->SetSharedMaterial(lampOff);
      return o;
    };
    auto glow = [&](const char* name) {
      GameObject* o = engine.CreateObject(name, car);
      o->SetActive(false);
      return o;
    };
    // Braces evaluate from left to right, so the objects are created in this order, which must
    // match the members of Lamps. They share one pointer type, so a swapped pair would still
    // compile.
    Lamps m{lamp("BackLeft"), lamp("FrontLeft"), lamp("BackRight"), lamp("FrontRight"), lamp("Head"),
            lamp("Rear"), lamp("Stop"), glow("GlowBackLeft"), glow("GlowFrontLeft"), glow("GlowBackRight"),
            glow("GlowFrontRight"), glow("StopGlow"), glow("RearGlow"), glow("Beam1"), glow("Beam2")};
    l.delay = 0.5f;
    l.lightOnMaterial.shared = lampOn;
    l.lightOnMaterialPovorot.shared = lampTurn;
    l.lightOffMaterial.shared = lampOff;
    l.backLeftLight = m.backLeft;
    l.frontLeftLight = m.frontLeft;
    l.backRightLight = m.backRight;
    l.frontRightLight = m.frontRight;
    l.frontLight = m.head;
    l.rearLight = m.rear;
    l.stopLight = m.stop;
    l.backLeftLightSprite = m.glowBackLeft;
    l.frontLeftLightSprite = m.glowFrontLeft;
    l.backRightLightSprite = m.glowBackRight;
    // The front right glow is left out: sprites may be missing.
    l.stopLightSprite = {m.stopGlow, nullptr};
    // The empty slot comes first here and last in the stop list, so a null is met in both
    // positions.
    l.rearLightSprite = {nullptr, m.rearGlow};
    l.spotlight1 = m.beam1;
    l.spotlight2 = m.beam2;
    l.horn = hornClip;
    // Left and right are slightly different greens, 1 against 0.8, so that using one for the other
    // can be detected.
    l.leftLightColor = {0, 1, 0, 1};
    l.rightLightColor = {0, 0.8f, 0, 1};
    l.emergencyLightColor = {1, 0.5f, 0, 1};
    l.frontLightColor = {0, 0.5f, 1, 1};
    l.alphaBtnOff = 0.4f;
    l.alphaBtnOn = 0.9f;
    return m;
  }

  void BuildCamera() {
    GameObject* o = engine.CreateObject("Main Camera");
    o->SetTag("MainCamera");
    o->AddComponent<platform::Camera>();
    camera = o->AddComponent<platform::VehicleCamera>();
  }

  // Only creates the components. Their references are filled in by WireMain, because the canvas
  // does not exist yet at this point.
  void BuildMain() {
    main = engine.CreateObject("Main");
    main->SetTag("MAIN");
    game = main->AddComponent<game::GameController2>();
    gui = main->AddComponent<game::GuiController2>();
    carButtons = main->AddComponent<game::CarButtons>();
  }

  void BuildCanvas() {
    canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();

    GameObject* choice = Widget("ControlChoice", canvas, {-500, 300}, {270, 70});
    // The fixture adds no listeners to the toggles, so a tap reaches the store and the panel
    // through the chooser's own code.
    chooser = choice->AddComponent<game::ToggleControls>();
    const char* schemes[] = {"Tilt", "Arrows", "Wheel"};
    // Places them at x = -90, 0 and 90. The index is also the number stored for the scheme: 0
    // tilt, 1 arrows, 2 wheel.
    for (int i = 0; i < 3; ++i)
      toggles[i] = Control<platform::Toggle>(schemes[i], choice, {-90.0f + 90.0f * i, 0}, {80, 60});

    GameObject* panel = Widget("Controls", canvas, {0, -250}, {1280, 220});
    buttons = panel->AddComponent<game::MobileButtons>();
    left = Control<platform::VehicleButtonControl>("Left", panel, {-560, -10}, {120, 120});
    right = Control<platform::VehicleButtonControl>("Right", panel, {-420, -10}, {120, 120});
    // Covers x from -590 to -390 and so overlaps both arrows, which span -620 to -500 and -480 to
    // -360. Showing the wheel and the arrows together would make them compete for the same
    // touches.
    wheel = Control<platform::VehicleWheelControl>("Wheel", panel, {-490, 0}, {200, 200});
    handbrake = Control<platform::VehicleButtonControl>("Handbrake", panel, {280, -30}, {120, 120});
    brake = Control<platform::VehicleButtonControl>("Brake", panel, {420, -30}, {120, 120});
    nos = Control<platform::VehicleButtonControl>("Boost", panel, {420, 80}, {110, 50});
    gas = Control<platform::VehicleButtonControl>("Gas", panel, {560, 0}, {120, 180});

    const char* lightNames[] = {"LeftLight", "Hazard", "RightLight", "FrontLight"};
    for (int i = 0; i < 4; ++i) {
      // Puts the buttons at x = 180, 270, 360 and 450, in the order the other light arrays use.
      GameObject* button = Widget(lightNames[i], canvas, {180.0f + 90.0f * i, 310}, {80, 60});
      lightBackgrounds[i] = button->AddComponent<platform::Image>();
      button->AddComponent<platform::Button>();
      GameObject* icon = Widget("Icon", button, {0, 0}, {40, 40});
      lightIcons[i] = icon->AddComponent<platform::Image>();
      lightButtons[i] = button;
    }
    hornButton = Widget("Horn", canvas, {140, -290}, {100, 100});
    hornButton->AddComponent<platform::Image>();
    // A relay and not a Button, because the horn needs the press and the release as separate
    // events.
    hornButton->AddComponent<platform::PointerRelay>();

    GameObject* speed = Widget("Speed", canvas, {0, 300}, {200, 60});
    speedText = speed->AddComponent<platform::Text>();
    resetBtn = Widget("BtnReset", canvas, {590, 210}, {80, 80});
    resetBtn->AddComponent<platform::Image>();
    resetBtn->AddComponent<platform::Button>();
    btnPause = Widget("BtnPause", canvas, {590, 310}, {80, 80});
    btnPause->AddComponent<platform::Image>();
    btnPause->AddComponent<platform::Button>();
    pauseMenu = Widget("PauseMenu", canvas, {0, 0}, {500, 360});
    pauseMenu->AddComponent<platform::Image>();
    // Hidden from the start, so a test that finds it active knows that a pause opened it.
    pauseMenu->SetActive(false);
  }

  void WireMain() {
    // The order matters: the stored "SelectedCarIndex" is a position in this list.
    for (int i = 0; i < kCarCount; ++i) game->cars.emplace_back(cars[i]);
    // The reference is to a component and not to the object, so it is made from the transform's
    // pointer together with the owning object's handle.
    game->startPoint = platform::Ref<platform::Transform>(&startPoint->transform(), startPoint->handle());
    game->mobileButtons = buttons;

    gui->btnPause = btnPause;
    gui->pauseGui = pauseMenu;
    // These four go by meaning, but the order of the array is left, hazard, right, headlights, so
    // index 1 belongs to the hazard button.
    gui->leftLightBtn = lightBackgrounds[0];
    gui->emergencyBtn = lightBackgrounds[1];
    gui->rightLightBtn = lightBackgrounds[2];
    gui->frontLightBtn = lightBackgrounds[3];
    gui->inactiveBtnColor = kInactive;
    gui->turnLightBtnColor = kTurn;
    gui->emergencyBtnColor = kHazard;
    gui->frontLightBtnColor = kHighBeam;
    gui->speed = speedText;
    gui->resetBtn = resetBtn;
    // The horn's handlers are not attached here; `gui` gets the relay and the press reaches `game`
    // from there.
    gui->hornBtn = hornButton->GetComponent<platform::PointerRelay>();

    carButtons->btnLeftLight = lightIcons[0];
    carButtons->btnEmergencyLight = lightIcons[1];
    carButtons->btnRightLight = lightIcons[2];
    carButtons->btnFrontLight = lightIcons[3];

    buttons->gasButton = gas;
    buttons->brakeButton = brake;
    buttons->leftButton = left;
    buttons->rightButton = right;
    buttons->steeringWheel = wheel;
    buttons->handbrakeButton = handbrake;
    buttons->NOSButton = nos;

    // Each light button works both the drive controller's state and the car's lamps.
    OnClick(lightButtons[0], [this] { game->OnBtnLeftLight(); carButtons->OnBtnOnLeftLight(); });
    OnClick(lightButtons[1], [this] { game->OnBtnEmergency(); carButtons->OnBtnEmergencyLight(); });
    OnClick(lightButtons[2], [this] { game->OnBtnRightLight(); carButtons->OnBtnOnRightLight(); });
    OnClick(lightButtons[3], [this] { game->OnBtnFrontLight(); carButtons->OnBtnFrontLight(); });
    // This and the pause button call `game` alone; nothing in `carButtons` takes part.
    OnClick(resetBtn, [this] { game->ResetCar(); });
    OnClick(btnPause, [this] { game->SetPause(); });
  }

  // The object must already have a Button. The callbacks capture the fixture, which is sound
  // because the engine that holds the buttons is a member of it and does not outlive it.
  static void OnClick(GameObject* button, std::function<void()> call) {
    button->GetComponent<platform::Button>()->onClick.AddListener(std::move(call));
  }
};

}  // namespace free_ride_testing
