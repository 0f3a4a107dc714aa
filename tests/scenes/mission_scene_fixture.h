/*
 * Gives the scene tests a complete mission scene and the means to step it. SetUp installs an empty
 * store, Build makes the objects and wires the components to them while the main object is off,
 * then switches it on and runs a frame; after that a test calls the components and moves time on
 * with Frames. Store values that matter at start-up therefore go in between SetUp and Build, and
 * component settings go into Build's callback. The engine member creates the objects, and the
 * plain pointers beside it are just handles for the tests.
 */
#pragma once
// A mission scene built in code: the main object with its four components,
// three cars, a start point, a navigation arrow and a canvas with every
// widget the HUD names. Frames run at a fixed 1/60 s.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/ui/input.h"
#include "platform/physics/physics.h"
#include "platform/data/prefs_store.h"
#include "platform/ui/ui.h"
#include "scenes/expanding_messages.h"
#include "scenes/floating_messages.h"
#include "scenes/game_controller.h"
#include "scenes/gui_controller.h"
#include "scenes/player_money.h"
#include "scenes/timer.h"

namespace mission_testing {

using platform::GameObject;

// Stands in for the missions controller of a later piece: counts time-outs.
class MissionsController : public platform::Behaviour {
  // Needs the Describe function defined below the class, which tells the engine the messages this
  // component answers to.
  KB_COMPONENT(MissionsController)
 public:
  int timeOuts = 0;
  // Set by a test to make the next time-out fail; the call is counted first, so a failing
  // controller still shows that it was reached.
  bool throws = false;
  void TimeIsOut() {
    ++timeOuts;
    if (throws) throw std::runtime_error("mission broke");
  }
};
// Registers the method under the name it is sent by, so the game controller can reach it without
// knowing this type. It is inline because several test files include this header.
inline void MissionsController::Describe(platform::TypeBuilder<MissionsController>& t) {
  t.Message("TimeIsOut", &MissionsController::TimeIsOut);
}

// Null pointers turn into scene objects in Build, so helpers such as Body and PressBack make sense
// after it. Build is meant to run once per fixture: a second call would append three more cars to
// the list while Body(0) still returned the first.
class MissionScene : public ::testing::Test {
 public:
  static constexpr double kDt = 1.0 / 60;
  // The time scale of a paused game is tiny but not zero. Tests compare with it exactly, so it has
  // to equal the value the controller sets.
  static constexpr float kFrozen = 1e-9f;

  // The current store is shared by the whole process. Replacing it with an empty one keeps a
  // balance, car or control scheme saved by one test from reaching the next.
  void SetUp() override { platform::PrefsStore::SetCurrent(platform::PrefsStore::InMemory()); }

  // Builds the scene with the main object switched off, lets `configure`
  // change settings, then switches it on ("when created") and runs the
  // first frame.
  template <class F> void Build(F&& configure) {
    main = engine.CreateObject("Main");
    main->SetTag("MAIN");
    // Switched off before any component is added, so that none of them starts until all references
    // are set.
    main->SetActive(false);
    game = main->AddComponent<game::GameController>();
    gui = main->AddComponent<game::GUIController>();
    timer = main->AddComponent<game::Timer>();
    money = main->AddComponent<game::PlayerMoney>();
    money->preface = "$ ";

    startPoint = engine.CreateObject("StartPoint");
    // A position away from the origin and a quarter turn, so a car left where it was created
    // cannot pass for one placed here.
    startPoint->transform().SetPosition({10, 0, 20});
    startPoint->transform().SetEulerAngles({0, 90, 0});
    GameObject* carsRoot = engine.CreateObject("Cars");
    for (int i = 0; i < 3; ++i) {
      GameObject* car = engine.CreateObject("Car" + std::to_string(i), carsRoot);
      car->SetTag("Player");
      car->AddComponent<platform::RigidBody>()->drag = 0;  // a car models its own drag, as its drive controller does
      car->AddComponent<platform::BoxCollider>();
      // The first car starts on and the others off, so picking another car has to switch one off
      // as well as one on.
      car->SetActive(i == 0);
      cars.push_back(car);
      game->cars.push_back(car);
    }
    navigator = engine.CreateObject("Navigator");
    // A Ref is made from the pointer together with the handle of the object that owns the
    // transform.
    game->startPoint = platform::Ref<platform::Transform>(&startPoint->transform(), startPoint->handle());
    game->navigator = navigator;

    BuildCanvas();
    // Runs when all objects and references exist but nothing has started, so the callback may
    // change any widget or setting.
    configure();
    main->SetActive(true);
    Frames(1);
  }
  void Build() {
    Build([] {});
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  // Press and release both come before the frame, so one call is one short tap and the key is up
  // again for the next.
  void PressBack() {
    engine.input().SetKeyDown("Escape");
    engine.input().SetKeyUp("Escape");
    Frames(1);
  }
  float timeScale() { return engine.time().timeScale(); }
  bool audioPaused() { return engine.audio().paused(); }
  static std::string TextOn(GameObject* o) { return o->GetComponent<platform::Text>()->text; }
  static platform::Color ColorOn(GameObject* o) { return o->GetComponent<platform::Text>()->color; }
  platform::RigidBody* Body(int car) { return cars[car]->GetComponent<platform::RigidBody>(); }

  platform::Engine engine;
  GameObject* main = nullptr;
  game::GameController* game = nullptr;
  game::GUIController* gui = nullptr;
  game::Timer* timer = nullptr;
  game::PlayerMoney* money = nullptr;
  GameObject* startPoint = nullptr;
  std::vector<GameObject*> cars;
  GameObject* navigator = nullptr;

  GameObject* canvas = nullptr;
  // Indexed by control scheme: 0 tilt, 1 arrows, 2 wheel. The widgets and the HUD's fields count
  // from one, so controls[0] is ControlGUI1.
  GameObject* controls[3] = {};
  GameObject* selectControl = nullptr;
  GameObject* pauseGUI = nullptr;
  GameObject* timerText = nullptr;
  GameObject* moneyText = nullptr;
  GameObject* speedText = nullptr;
  GameObject* briefing = nullptr;
  GameObject* briefPicture = nullptr;
  GameObject* briefText = nullptr;
  GameObject* resetBtn = nullptr;
  GameObject* btnPause = nullptr;
  GameObject* winGui = nullptr;
  GameObject* award = nullptr;
  GameObject* loseGui = nullptr;
  GameObject* panelTimer = nullptr;
  std::vector<GameObject*> carButtons;
  GameObject* floatingTemplate = nullptr;
  GameObject* expandingTemplate = nullptr;

  // Without a parent the widget goes straight under the canvas, so the canvas has to be created
  // first.
  GameObject* Widget(const std::string& name, bool active = true, GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject(name, parent ? parent : canvas);
    o->transform().SetRect({0, 0}, {100, 40});
    o->SetActive(active);
    return o;
  }
  GameObject* Label(const std::string& name, GameObject* parent = nullptr) {
    GameObject* o = Widget(name, true, parent);
    o->AddComponent<platform::Text>();
    return o;
  }

  // Needs gui to be set already, since the last part fills in its fields. Widgets made with false
  // start hidden, and a test that finds one visible knows something showed it.
  void BuildCanvas() {
    canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    for (int i = 0; i < 3; ++i) controls[i] = Widget("ControlGUI" + std::to_string(i + 1), false);
    selectControl = Widget("SelectControl", false);
    pauseGUI = Widget("PauseMenu", false);
    panelTimer = Widget("PanelTimer");
    timerText = Label("Timer", panelTimer);
    moneyText = Label("Money");
    speedText = Label("Speed");
    briefing = Widget("Briefing", false);
    // The picture and the text have their own flags on under a hidden panel, so switching on the
    // briefing alone reveals both.
    briefPicture = Widget("Picture", true, briefing);
    briefPicture->AddComponent<platform::Image>();
    briefText = Label("Text", briefing);
    resetBtn = Widget("BtnReset", false);
    btnPause = Widget("BtnPause");
    winGui = Widget("WinGui", false);
    award = Label("Award", winGui);
    loseGui = Widget("LoseGui", false);
    for (const char* name : {"BtnLights", "BtnHorn"}) carButtons.push_back(Widget(name));

    // The message templates are made apart from the canvas; what appears under it later are the
    // copies made by the HUD.
    floatingTemplate = engine.CreateTemplate("FloatingMessage");
    floatingTemplate->AddComponent<platform::Text>();
    floatingTemplate->AddComponent<game::FloatingMessages>();
    expandingTemplate = engine.CreateTemplate("ExpandingMessage");
    expandingTemplate->AddComponent<platform::Text>();
    // A colour unlike the default white, so a test can tell that a copy kept the template's own.
    expandingTemplate->AddComponent<game::ExpandingMessages>()->color = {1, 0.5f, 0, 1};

    // The text labels are looked up when the main object is switched on, so this wiring has to be
    // done by then.
    gui->canvas = platform::Ref<platform::Transform>(&canvas->transform(), canvas->handle());
    gui->controlGUI1 = controls[0];
    gui->controlGUI2 = controls[1];
    gui->controlGUI3 = controls[2];
    gui->selectControl = selectControl;
    gui->pauseGUI = pauseGUI;
    gui->timer = timerText;
    gui->money = moneyText;
    gui->speed = speedText;
    gui->briefing = briefing;
    gui->resetBtn = resetBtn;
    gui->btnPause = btnPause;
    gui->winGui = winGui;
    gui->loseGui = loseGui;
    gui->rewardAmount = award;
    gui->panelTimer = panelTimer;
    for (GameObject* b : carButtons) gui->panelCarButtons.push_back(b);
    gui->briefPic = platform::Ref<platform::Transform>(&briefPicture->transform(), briefPicture->handle());
    gui->briefTxt = platform::Ref<platform::Transform>(&briefText->transform(), briefText->handle());
    gui->floatingMessages = floatingTemplate;
    gui->expandingMessages = expandingTemplate;
  }
};

// A scene of its own, for tables whose every row needs a fresh engine.
class StandaloneScene : public MissionScene {
 public:
  // No test runner calls SetUp on an object made by hand, so the constructor does, and the empty
  // store is ready before the row writes to it.
  StandaloneScene() { SetUp(); }
  // TestBody is pure virtual in the test base class; the empty body lets the scene be created as
  // an ordinary local object.
  void TestBody() override {}
};

}  // namespace mission_testing
