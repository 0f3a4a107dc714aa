#pragma once
// A tunable car and the garage's tuning HUD, built in code as the scenes
// build them. Frames run at a fixed 1/60 s; the store is a fresh one in
// memory for each test.
//
// The car: root (CarLocked unless left out; the "Player" tag in play
// scenes) with a "Body" child holding one look object per part and a
// "Tuning" child with ColorSetting and one category object per category,
// each with its part objects "Part v.j" (v the category value, j the part
// index). A part carries CommonPart (price 100 × (j + 1), icon "icon v.j"),
// OriginalPart standing for its look, and PartLog, which writes down the
// messages the part hears. Everything starts switched off, so the store can
// be filled first; Show switches the car on as the garage does.
//
// The HUD: a canvas with categoriesPanel (9 cells, each an Image),
// partsPanel (9 cells, each an Image with a first child "Lock" whose Image is
// the lock mark) and colorPanel; "Main" (tagged "MAIN") with
// GarageGUIController and its part price label, buy button and installed
// label.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "garage/car_locked.h"
#include "garage/car_part_category.h"
#include "garage/color_setting.h"
#include "garage/common_part.h"
#include "garage/garage_gui_controller.h"
#include "garage/original_part.h"
#include "garage/tuning_controller.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/core/log.h"
#include "platform/data/prefs_store.h"
#include "platform/ui/ui.h"

namespace tuning_testing {

using platform::GameObject;
using Log = std::vector<std::string>;

// Writes down "Part v.j true", "Part v.j false" and "Part v.j paint".
class PartLog : public platform::Behaviour {
  KB_COMPONENT(PartLog)
 public:
  Log* log = nullptr;
  void OnBtnPart(bool chosen) { Note(chosen ? "true" : "false"); }
  void PaintPart() { Note("paint"); }

 private:
  void Note(const std::string& what) {
    if (log) log->push_back(gameObject().name() + " " + what);
  }
};
inline void PartLog::Describe(platform::TypeBuilder<PartLog>& t) {
  t.Message("OnBtnPart", &PartLog::OnBtnPart);
  t.Message("PaintPart", &PartLog::PaintPart);
}

// A placement setting pointing at the object.
inline platform::Ref<platform::Transform> PlaceOf(GameObject* o) { return {&o->transform(), o->handle()}; }

struct CategorySpec {
  int value;
  int parts;
};

// Categories 0, 1, 2, ... with these numbers of parts.
inline std::vector<CategorySpec> Layout(const std::vector<int>& partCounts) {
  std::vector<CategorySpec> layout;
  for (size_t i = 0; i < partCounts.size(); ++i) layout.push_back({static_cast<int>(i), partCounts[i]});
  return layout;
}

struct FixtureCategory {
  GameObject* object = nullptr;
  game::CarPartCategory* category = nullptr;
  std::vector<GameObject*> parts;
  std::vector<GameObject*> looks;
};

struct FixtureCar {
  GameObject* root = nullptr;
  game::CarLocked* record = nullptr;
  GameObject* tuning = nullptr;
  game::ColorSetting* paint = nullptr;
  std::vector<FixtureCategory> categories;

  // The part whose look is on the car, by the category's position in the
  // layout; -1 for none, -2 for more than one.
  int Shown(size_t position) const {
    int shown = -1;
    const auto& looks = categories.at(position).looks;
    for (size_t j = 0; j < looks.size(); ++j) {
      if (!looks[j]->activeSelf()) continue;
      if (shown != -1) return -2;
      shown = static_cast<int>(j);
    }
    return shown;
  }
  std::vector<int> ShownAll() const {
    std::vector<int> shown;
    for (size_t c = 0; c < categories.size(); ++c) shown.push_back(Shown(c));
    return shown;
  }
  game::CommonPart& Part(size_t position, size_t j) const {
    return *categories.at(position).parts.at(j)->GetComponent<game::CommonPart>();
  }
};

struct CarOptions {
  bool withRecord = true;
  bool locked = false;
  std::string tag = "Untagged";
};

inline CarOptions Locked() {
  CarOptions options;
  options.locked = true;
  return options;
}
inline CarOptions WithoutRecord() {
  CarOptions options;
  options.withRecord = false;
  return options;
}
inline CarOptions PlayerCar() {
  CarOptions options;
  options.withRecord = false;
  options.tag = "Player";
  return options;
}

// One scene; a table of cases builds one per case.
class TuningScene {
 public:
  static constexpr double kDt = 1.0 / 60;
  static constexpr int kCells = 9;

  TuningScene() {
    platform::Log::SetEcho(false);
    platform::PrefsStore::SetCurrent(platform::PrefsStore::InMemory());
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }

  static platform::PrefsStore& Store() { return platform::PrefsStore::Current(); }
  static std::optional<std::string> Stored(const std::string& key) {
    if (!Store().Contains(key)) return std::nullopt;
    return Store().ReadString(key, "<not a text>");
  }

  // ---- the HUD --------------------------------------------------------------

  void BuildHud(int partCells = kCells) {
    canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    categoriesPanel = engine.CreateObject("Categories", canvas);
    partsPanel = engine.CreateObject("Parts", canvas);
    colorPanel = engine.CreateObject("Colors", canvas);
    for (int i = 0; i < kCells; ++i)
      engine.CreateObject("Category " + std::to_string(i), categoriesPanel)->AddComponent<platform::Image>();
    for (int i = 0; i < partCells; ++i) {
      GameObject* cell = engine.CreateObject("Part " + std::to_string(i), partsPanel);
      cell->AddComponent<platform::Image>();
      engine.CreateObject("Lock", cell)->AddComponent<platform::Image>();
    }
    main = engine.CreateObject("Main");
    main->SetTag("MAIN");
    gui = main->AddComponent<game::GarageGUIController>();
    partPriceLbl = engine.CreateObject("PartPrice", canvas);
    partPriceLbl->AddComponent<platform::Text>();
    partBuyBtn = engine.CreateObject("PartBuy", canvas);
    partInstalledLbl = engine.CreateObject("PartInstalled", canvas);
    gui->partPriceLbl = partPriceLbl;
    gui->partBuyBtn = partBuyBtn;
    gui->partInstalledLbl = partInstalledLbl;
  }

  GameObject* PartCell(int j) const { return partsPanel->children().at(static_cast<size_t>(j)); }
  platform::Color PartTint(int j) const { return PartCell(j)->GetComponent<platform::Image>()->color; }
  bool LockMarkShown(int j) const {
    return PartCell(j)->children().front()->GetComponent<platform::Image>()->enabled();
  }
  platform::Color CategoryTint(int i) const {
    return categoriesPanel->children().at(static_cast<size_t>(i))->GetComponent<platform::Image>()->color;
  }
  // How many part cells show, from the first: the cells are shown in order.
  int PartCellsShown() const {
    int shown = 0;
    for (GameObject* cell : partsPanel->children()) shown += cell->activeSelf() ? 1 : 0;
    return shown;
  }
  std::string PriceText() const { return partPriceLbl->GetComponent<platform::Text>()->text; }

  // ---- the controller ----------------------------------------------------------

  game::TuningController* Controller(bool garage) {
    GameObject* object = engine.CreateObject("TuningController");
    object->SetActive(false);
    tuning = object->AddComponent<game::TuningController>();
    tuning->isGarage = garage;
    if (garage) {
      tuning->categoriesPanel = categoriesPanel;
      tuning->partsPanel = partsPanel;
      tuning->colorPanel = colorPanel;
    }
    object->SetActive(true);
    return tuning;
  }

  // The garage with its HUD and controller.
  void Garage(int partCells = kCells) {
    BuildHud(partCells);
    Controller(true);
  }

  // ---- the car ---------------------------------------------------------------------

  FixtureCar BuildCar(const std::string& name, int carIndex, const std::vector<CategorySpec>& layout,
                      const CarOptions& options = {}) {
    FixtureCar car;
    car.root = engine.CreateObject(name);
    car.root->SetActive(false);
    car.root->SetTag(options.tag);
    if (options.withRecord) {
      car.record = car.root->AddComponent<game::CarLocked>();
      car.record->carIndex = carIndex;
      car.record->carLocked = options.locked;
    }
    GameObject* body = engine.CreateObject("Body", car.root);
    car.tuning = engine.CreateObject("Tuning", car.root);
    car.tuning->SetTag("Tuning");
    car.paint = car.tuning->AddComponent<game::ColorSetting>();
    car.paint->carNum = carIndex;
    for (const CategorySpec& spec : layout) {
      FixtureCategory category;
      const std::string v = std::to_string(spec.value);
      category.object = engine.CreateObject("Category " + v, car.tuning);
      category.category = category.object->AddComponent<game::CarPartCategory>();
      category.category->carPartCategoryName = static_cast<game::CarPartCategories>(spec.value);
      for (int j = 0; j < spec.parts; ++j) {
        const std::string id = v + "." + std::to_string(j);
        GameObject* look = engine.CreateObject("Look " + id, body);
        GameObject* part = engine.CreateObject("Piece " + id, category.object);
        auto* common = part->AddComponent<game::CommonPart>();
        common->carPartCategoryName = category.category->carPartCategoryName;
        common->carPartIndex = j;
        common->price = 100 * (j + 1);
        common->carPartIcon = engine.assets().Sprite("icon " + id);
        part->AddComponent<game::OriginalPart>()->originalPart.emplace_back(look);
        part->AddComponent<PartLog>()->log = &heard;
        category.parts.push_back(part);
        category.looks.push_back(look);
      }
      car.categories.push_back(category);
    }
    return car;
  }

  // Switches the car on and hands it to the controller, as the garage shows a car.
  void Show(const FixtureCar& car, const std::vector<const FixtureCar*>& others = {}) {
    for (const FixtureCar* other : others) other->root->SetActive(false);
    car.root->SetActive(true);
    tuning->SetCurrentCarGarage(car.root);
  }

  platform::Engine engine;
  game::TuningController* tuning = nullptr;
  Log heard;

  GameObject* canvas = nullptr;
  GameObject* categoriesPanel = nullptr;
  GameObject* partsPanel = nullptr;
  GameObject* colorPanel = nullptr;
  GameObject* main = nullptr;
  game::GarageGUIController* gui = nullptr;
  GameObject* partPriceLbl = nullptr;
  GameObject* partBuyBtn = nullptr;
  GameObject* partInstalledLbl = nullptr;
};

class TuningWorld : public ::testing::Test, public TuningScene {};

}  // namespace tuning_testing
