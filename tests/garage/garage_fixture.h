#pragma once
// A garage scene built in code and loaded as the scene "garage" (a "menu"
// scene to leave to): the main object tagged "MAIN" with the garage
// controller, its HUD, the money holder and the tuning controller; three
// cars (0 owned from the start, 1 for 1500 and 2 for 3000 by default), each
// with a body, a "Tuning" child carrying its paint and a category of two
// wheel sets, and a daily bonus for its time-locked colour; a canvas with
// every widget and dialog the HUD names.
// Each car has four colours: 0 open, 1 locked by an advert, 2 locked by time
// (the daily bonus's), 3 locked by money; 1 to 3 have lock icons.
//
// Before each frame the game clock and the simulated advert SDK move on by
// the fixed frame time, as in the headless runner. The time zone is fixed,
// five and a half hours ahead of UTC without daylight saving.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/ads_types.h"
#include "garage/car_locked.h"
#include "garage/car_part_category.h"
#include "garage/color_setting.h"
#include "garage/common_part.h"
#include "garage/daily_bonus.h"
#include "garage/garage_controller.h"
#include "garage/garage_gui_controller.h"
#include "garage/tuning_controller.h"
#include "platform/ads/ad_sdk.h"
#include "platform/engine/engine.h"
#include "platform/core/log.h"
#include "platform/data/prefs_store.h"
#include "platform/engine/scene_file.h"
#include "platform/render/rendering.h"
#include "platform/services/clock.h"
#include "platform/services/http.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "scenes/player_money.h"

namespace garage_testing {

using platform::GameObject;
using namespace std::chrono_literals;

constexpr double kDt = 1.0 / 60;
constexpr int kOpenColour = 0;
constexpr int kAdsColour = 1;
constexpr int kTimeColour = 2;
constexpr int kMoneyColour = 3;
constexpr int kColourCount = 4;
constexpr int kWheelPrice = 700;

struct StandCar {
  bool locked = false;
  int price = 0;
};

inline const std::vector<StandCar> kDefaultCars = {{false, 0}, {true, 1500}, {true, 3000}};

// The paint colour of colour `index`.
inline platform::Color PaintOf(int index) { return {0.2f * static_cast<float>(index + 1), 0.1f, 0.3f, 1}; }

class GarageScene : public ::testing::Test {
 public:
  // 2024-05-14 09:30:00 UTC, 15:00:00 local.
  static inline const platform::Clock::TimePoint kStart =
      std::chrono::sys_days{std::chrono::year{2024} / 5 / 14} + 9h + 30min;

  GarageScene() {
    platform::Log::SetEcho(false);
    if (const char* zone = std::getenv("TZ")) savedZone_ = zone;
    setenv("TZ", "XST-05:30", 1);
    tzset();
    platform::PrefsStore::SetCurrent(nullptr);
    platform::GameSettings::Clear();
    platform::Clock::StartManual(kStart);
    Sdk().Reset();
    game::BootAds(engine);
    engine.RegisterScene("menu", [](platform::Engine&) {});
    engine.RegisterScene("garage", [this](platform::Engine&) { Make(); });
  }
  ~GarageScene() override {
    // No advert answer may arrive while the engine goes away.
    Sdk().Reset();
    platform::HttpRequest::SetAnswers(platform::HttpAnswers::RealNetwork);
    platform::Clock::UseSystem();
    platform::GameSettings::Clear();
    if (savedZone_) setenv("TZ", savedZone_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

  static platform::AdSdk& Sdk() { return platform::AdSdk::Instance(); }
  static platform::PrefsStore& Store() { return platform::PrefsStore::Current(); }

  // The player's money as the game saves it, with its digest.
  static void StoreMoney(int amount) { game::PlayerMoney::StoreMoney(amount); }

  // Loads the garage (again) and runs its first frame.
  void Enter() {
    engine.LoadSceneNow("garage");
    Frames(1);
  }

  void Frame() {
    Sdk().AdvanceClock(kDt);
    Sdk().DeliverDue();
    platform::Clock::Advance(kDt);
    engine.Frame(kDt);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void FramesFor(double seconds) { Frames(static_cast<int>(seconds / kDt + 0.5)); }
  bool FramesUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      Frame();
      if (done()) return true;
    }
    return false;
  }

  // A press and release on the widget, through the pointer system (one frame).
  void Click(GameObject* widget) {
    engine.ui().Click(engine.ui().ScreenCentreOf(*widget));
    Frame();
  }
  void Key(bool down) {
    if (down) engine.input().SetKeyDown(platform::Input::kBackKey);
    else engine.input().SetKeyUp(platform::Input::kBackKey);
    Frame();
  }
  // A button wired to an operation, as a scene file wires it.
  void Wire(GameObject* button, platform::Component& target, const std::string& operation) {
    button->GetComponent<platform::Button>()->onClick.persistent.push_back(
        {platform::Ref<platform::Component>(&target), operation, {}, false});
  }

  // An ads manager whose rewarded video is loaded.
  game::AdsManager* AddLoadedManager() {
    GameObject* object = engine.CreateObject("AdsManager");
    object->SetActive(false);
    auto* manager = object->AddComponent<game::AdsManager>();
    manager->adnetGameId = "1234567";
    object->SetActive(true);
    EXPECT_TRUE(FramesUntil([manager] { return manager->isRewardedLoaded.load(); }));
    return manager;
  }

  static bool Shown(const GameObject* o) { return o->activeInHierarchy(); }
  static std::string TextOf(const GameObject* o) { return o->GetComponent<platform::Text>()->text; }
  GameObject* Car(int index) const { return cars[static_cast<size_t>(index)]; }
  game::ColorSetting* Paint(int car) const { return Car(car)->GetComponentInChildren<game::ColorSetting>(true); }
  game::DailyBonus* Bonus(int car) const { return Car(car)->GetComponentInChildren<game::DailyBonus>(true); }
  platform::Renderer* Body(int car) const { return bodies[static_cast<size_t>(car)]; }
  std::string BodyMaterial(int car) const {
    const platform::Material* m = Body(car)->sharedMaterial();
    return m ? m->name() : std::string();
  }
  platform::Color BodyColour(int car) const { return Body(car)->drawnMaterial()->color(); }
  std::vector<int> ActiveCars() const {
    std::vector<int> active;
    for (size_t i = 0; i < cars.size(); ++i)
      if (cars[i]->activeSelf()) active.push_back(static_cast<int>(i));
    return active;
  }

  platform::Engine engine;
  platform::LogCapture log;
  std::vector<StandCar> standCars = kDefaultCars;
  // Runs while the scene is built, after everything is made.
  std::function<void()> configure;

  GameObject* main = nullptr;
  game::GarageController* garage = nullptr;
  game::GarageGUIController* gui = nullptr;
  game::PlayerMoney* money = nullptr;
  game::TuningController* tuning = nullptr;
  std::vector<GameObject*> cars;
  std::vector<platform::Renderer*> bodies;

  GameObject* canvas = nullptr;
  GameObject* selectBtn = nullptr;
  GameObject* selectLbl = nullptr;
  GameObject* priceLbl = nullptr;
  GameObject* buyBtn = nullptr;
  GameObject* lockIcon = nullptr;
  GameObject* dialogBuying = nullptr;
  GameObject* dialogBuyingPart = nullptr;
  GameObject* dialogNoMoney = nullptr;
  GameObject* dialogFreeCoins = nullptr;
  GameObject* dialogShowVideo = nullptr;
  GameObject* dialogTimeRemain = nullptr;
  GameObject* dialogNoConnection = nullptr;
  GameObject* dialogNoVideo = nullptr;
  GameObject* partPriceLbl = nullptr;
  GameObject* partBuyBtn = nullptr;
  GameObject* partInstalledLbl = nullptr;
  GameObject* messageTxt = nullptr;
  GameObject* moneyTxt = nullptr;
  GameObject* bonusTimer = nullptr;
  GameObject* bonusTimer2 = nullptr;
  GameObject* categoriesPanel = nullptr;
  GameObject* partsPanel = nullptr;
  GameObject* colorPanel = nullptr;
  GameObject* connectionBtn = nullptr;
  std::vector<GameObject*> colourButtons;
  std::vector<GameObject*> colourLocks;

 private:
  void Make() {
    cars.clear();
    bodies.clear();
    colourButtons.clear();
    colourLocks.clear();
    widgetCount_ = 0;
    main = engine.CreateObject("Main");
    main->SetTag("MAIN");
    garage = main->AddComponent<game::GarageController>();
    gui = main->AddComponent<game::GarageGUIController>();
    money = main->AddComponent<game::PlayerMoney>();
    money->preface = "$ ";
    tuning = main->AddComponent<game::TuningController>();
    garage->menuSceneName = "menu";
    MakeCanvas();
    tuning->isGarage = true;
    tuning->categoriesPanel = categoriesPanel;
    tuning->partsPanel = partsPanel;
    tuning->colorPanel = colorPanel;
    for (int i = 0; i < kColourCount; ++i)
      engine.assets().DeclareMaterial("paint" + std::to_string(i), platform::Color::White());
    for (size_t i = 0; i < standCars.size(); ++i) MakeCar(static_cast<int>(i), standCars[i]);
    if (configure) configure();
  }

  void MakeCar(int index, const StandCar& stand) {
    GameObject* car = engine.CreateObject("Car" + std::to_string(index));
    car->SetActive(false);
    auto* record = car->AddComponent<game::CarLocked>();
    record->carLocked = stand.locked;
    record->carPrice = stand.price;
    record->carIndex = index;
    GameObject* body = engine.CreateObject("Body", car);
    auto* renderer = body->AddComponent<platform::Renderer>();
    renderer->SetSharedMaterial(engine.assets().Material("paint0"));
    bodies.push_back(renderer);
    GameObject* tuningChild = engine.CreateObject("Tuning", car);
    tuningChild->SetTag("Tuning");
    auto* paint = tuningChild->AddComponent<game::ColorSetting>();
    paint->carNum = index;
    paint->btnOpacity = 0.75f;
    paint->colorableParts.push_back(body);
    for (int c = 0; c < kColourCount; ++c) {
      game::CarColorClass colour;
      colour.carColors = PaintOf(c);
      colour.carMaterials.shared = engine.assets().Material("paint" + std::to_string(c));
      colour.colorBtns = colourButtons[static_cast<size_t>(c)];
      colour.colorState = static_cast<game::ColorState>(c);
      if (c != kOpenColour) colour.color_lock = colourLocks[static_cast<size_t>(c)];
      paint->carColorEntity.push_back(std::move(colour));
    }
    MakeWheels(*tuningChild);
    auto* bonus = engine.CreateObject("Bonus", car)->AddComponent<game::DailyBonus>();
    bonus->carNum = index;
    bonus->colorNum = kTimeColour;
    bonus->timer = bonusTimer->GetComponent<platform::Text>();
    bonus->timer2 = bonusTimer2->GetComponent<platform::Text>();
    cars.push_back(car);
    garage->cars.push_back(car);
  }

  // One tuning category, the wheels (category value 0 here): a stock set and
  // one for kWheelPrice.
  void MakeWheels(GameObject& tuningChild) {
    GameObject* category = engine.CreateObject("Wheels", &tuningChild);
    category->AddComponent<game::CarPartCategory>();
    for (int j = 0; j < 2; ++j) {
      auto* part = engine.CreateObject("Wheels" + std::to_string(j), category)->AddComponent<game::CommonPart>();
      part->carPartIndex = j;
      part->price = j == 0 ? 0 : kWheelPrice;
    }
  }

  GameObject* Widget(const std::string& name, bool active = true, GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject(name, parent ? parent : canvas);
    // Side by side in rows, so that no widget covers another.
    const int slot = widgetCount_++;
    o->transform().SetRect({-560.0f + 70.0f * static_cast<float>(slot % 16), 300.0f - 50.0f * static_cast<float>(slot / 16)},
                           {60, 40});
    o->SetActive(active);
    return o;
  }
  GameObject* Label(const std::string& name, bool active = true) {
    GameObject* o = Widget(name, active);
    o->AddComponent<platform::Text>();
    return o;
  }
  GameObject* ButtonWidget(const std::string& name, bool active = true) {
    GameObject* o = Widget(name, active);
    o->AddComponent<platform::Image>();
    o->AddComponent<platform::Button>();
    return o;
  }

  void MakeCanvas() {
    canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    gui->selectBtn = selectBtn = ButtonWidget("Select");
    gui->selectLbl = selectLbl = Label("Selected");
    gui->priceLbl = priceLbl = Label("Price");
    gui->buyBtn = buyBtn = ButtonWidget("Buy");
    gui->lockIcon = lockIcon = Widget("Lock");
    Wire(selectBtn, *garage, "OnBtnSelect");
    gui->dialogBuying = dialogBuying = Widget("DialogBuying", false);
    gui->dialogBuyingPart = dialogBuyingPart = Widget("DialogBuyingPart", false);
    gui->dialogNoMoney = dialogNoMoney = Widget("DialogNoMoney", false);
    gui->dialogFreeCoins = dialogFreeCoins = Widget("DialogFreeCoins", false);
    gui->dialogShowVideo = dialogShowVideo = Widget("DialogShowVideo", false);
    gui->dialogTimeRemain = dialogTimeRemain = Widget("DialogTimeRemain", false);
    gui->dialogNoConnection = dialogNoConnection = Widget("DialogNoConnection", false);
    gui->dialogNoVideo = dialogNoVideo = Widget("DialogNoVideo", false);
    gui->partPriceLbl = partPriceLbl = Label("PartPrice", false);
    gui->partBuyBtn = partBuyBtn = ButtonWidget("PartBuy", false);
    gui->partInstalledLbl = partInstalledLbl = Label("PartInstalled", false);
    messageTxt = Label("Message");
    gui->message = messageTxt->GetComponent<platform::Text>();
    moneyTxt = Label("Money");
    gui->moneyTxt = moneyTxt->GetComponent<platform::Text>();
    bonusTimer = Label("BonusTimer");
    bonusTimer2 = Label("BonusTimer2");
    categoriesPanel = Widget("Categories");
    partsPanel = Widget("Parts");
    colorPanel = Widget("Colors");
    connectionBtn = ButtonWidget("CheckConnection");
    Wire(connectionBtn, *garage, "CheckInternetConnection");
    for (int c = 0; c < kColourCount; ++c) {
      GameObject* button = ButtonWidget("Colour" + std::to_string(c));
      Wire(button, *garage, "SetColor");
      button->GetComponent<platform::Button>()->onClick.persistent.back().argument = platform::Value(c);
      button->GetComponent<platform::Button>()->onClick.persistent.back().hasArgument = true;
      colourButtons.push_back(button);
      colourLocks.push_back(Widget("Lock" + std::to_string(c)));
    }
  }

  int widgetCount_ = 0;
  std::optional<std::string> savedZone_;
};

}  // namespace garage_testing
