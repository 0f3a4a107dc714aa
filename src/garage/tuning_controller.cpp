#include "garage/tuning_controller.h"

#include <algorithm>

#include "garage/car_locked.h"
#include "garage/car_part_category.h"
#include "garage/color_setting.h"
#include "garage/common_part.h"
#include "garage/garage_gui_controller.h"
#include "platform/core/fields.h"
#include "platform/data/prefs_store.h"
#include "platform/ui/ui.h"
#include "scenes/game_controller.h"
#include "scenes/game_controller2.h"
#include "platform/engine/engine.h"

namespace game {

namespace {

using platform::GameObject;
using Cells = std::vector<platform::Ref<GameObject>>;

// Parts register their handlers under these same texts, as WheelPart does with "OnBtnPart", so
// changing one side alone stops the messages from arriving.
const platform::MessageName kOnBtnPart("OnBtnPart");
const platform::MessageName kPaintPart("PaintPart");
constexpr std::string_view kSelectedCarIndexKey = "SelectedCarIndex";
constexpr char kTuningTag[] = "Tuning";

// Returns a snapshot: cells added to the panel later are unknown until the list is filled again. A
// missing panel gives an empty list, for which CellAt yields null at any index.
Cells ChildrenOf(const platform::Ref<GameObject>& panel) {
  if (!panel) return {};
  const std::vector<GameObject*>& children = panel->children();
  return Cells(children.begin(), children.end());
}

// Callers pass indexes unchecked and rely on null for those without a cell. The negative test
// comes before the cast, which would turn -1 into a huge size_t.
GameObject* CellAt(const Cells& cells, int index) {
  if (index < 0 || static_cast<size_t>(index) >= cells.size()) return nullptr;
  return cells[static_cast<size_t>(index)].get();
}

void Tint(GameObject* cell, platform::Color color) {
  if (!cell) return;
  if (auto* image = cell->GetComponent<platform::Image>()) image->color = color;
}

// The lock mark is the image on the cell's first child.
void ShowLockMark(GameObject* cell, bool locked) {
  if (!cell || cell->children().empty()) return;
  if (auto* mark = cell->children().front()->GetComponent<platform::Image>()) mark->SetEnabled(locked);
}

int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// Keeps one character per entry so that positions in the saved text stay aligned: 7 gives "7",
// while 12 gives "0" instead of two characters that would shift the entries after it.
std::string EntryText(int entry) { return entry >= 0 && entry <= 9 ? std::to_string(entry) : "0"; }

// The number of cars the play scene chooses from, or -1 when it has no list.
int PlaySceneCarCount(const platform::Engine& engine) {
  // A controller whose list is empty counts as having none, so the search goes on to the other
  // controller type.
  if (auto* mission = engine.FindObjectOfType<GameController>(true); mission && !mission->cars.empty())
    return static_cast<int>(mission->cars.size());
  if (auto* freeRide = engine.FindObjectOfType<GameController2>(true); freeRide && !freeRide->cars.empty())
    return static_cast<int>(freeRide->cars.size());
  return -1;
}

}  // namespace

void TuningController::Describe(platform::TypeBuilder<TuningController>& t) {
  t.Setting("categoriesPanel", &TuningController::categoriesPanel);
  t.Setting("partsPanel", &TuningController::partsPanel);
  t.Setting("colorPanel", &TuningController::colorPanel);
  t.Setting("isGarage", &TuningController::isGarage);
  t.Readable("usedCarPartCategories", &TuningController::usedCarPartCategories);
  t.Readable("colorSetting", &TuningController::colorSetting);
  t.Readable("partsCell", &TuningController::partsCell);
  t.Readable("categoriesCell", &TuningController::categoriesCell);
  t.Readable("prevCategoryIndex", &TuningController::prevCategoryIndex);
  t.Readable("curCategoryIndex", &TuningController::curCategoryIndex);
  t.Readable("prevPartIndex", &TuningController::prevPartIndex);
  t.Readable("curPartIndex", &TuningController::curPartIndex);
  t.Readable("currentCar", &TuningController::currentCar);
  t.Readable("changedCategory", &TuningController::changedCategory);
  t.Readable("installedPartsStr", &TuningController::installedPartsStr);
  t.Readable("installedPartsInt", &TuningController::installedPartsInt);
  t.Readable("carIndex", &TuningController::carIndex);
  t.Readable("initComplete", &TuningController::initComplete);
  t.Readable("currentPartPrice", &TuningController::currentPartPrice);
  t.Readable("garageGuiCtrl", &TuningController::garageGuiCtrl);
  t.Readable("colorNormal", &TuningController::colorNormal);
  t.Readable("colorSelectedLocked", &TuningController::colorSelectedLocked);
  t.Readable("colorSelectedUnlocked", &TuningController::colorSelectedUnlocked);
  t.Message("SetCurrentCarGarage", &TuningController::SetCurrentCarGarage);
  t.Message("SetCurrentCarGame", &TuningController::SetCurrentCarGame);
  t.Message("LoadConfig", &TuningController::LoadConfig);
  t.Message("SaveConfig", &TuningController::SaveConfig);
  t.Message("SaveConfigByExit", &TuningController::SaveConfigByExit);
  t.Message("OnBtnCategory", &TuningController::OnBtnCategory);
  t.Message("OnBtnPart", &TuningController::OnBtnPart);
  t.Message("OnBtnColor", &TuningController::OnBtnColor);
  t.Message("GetCurrentPartPrice", &TuningController::GetCurrentPartPrice);
  t.Message("PlayerBuyPart", &TuningController::PlayerBuyPart);
  t.Message<&TuningController::FindCategoryByIndex>("FindCategoryByIndex");
  t.Message("FillCategoriesCell", &TuningController::FillCategoriesCell);
  t.Message("FillPartsCell", &TuningController::FillPartsCell);
  t.Message("HidePartsCell", &TuningController::HidePartsCell);
}

void TuningController::OnCreated() {
  if (!isGarage) return;
  FillCategoriesCell();
  FillPartsCell();
  HidePartsCell();
  garageGuiCtrl = world().FindObjectOfType<GarageGUIController>(true);
}

void TuningController::OnFirstFrame() {
  if (isGarage) return;
  Schedule(world().time().deltaTime(), [this] { SetCurrentCarGame(); });
}

// ---- the car -------------------------------------------------------------------

void TuningController::SetCurrentCarGarage(GameObject* car) {
  // The old car is saved first, since SaveConfigByExit still needs its categories, its carIndex
  // and the current category, which the steps below replace.
  if (initComplete) SaveConfigByExit();
  usedCarPartCategories.clear();
  colorSetting = nullptr;
  currentCar = car;
  // From here until LoadConfig finishes, SaveConfig writes nothing. Otherwise a car that is not
  // owned could be saved under the carIndex still held from the car before it.
  initComplete = false;
  if (!car) return;
  const CarLocked* record = car->GetComponent<CarLocked>();
  const bool owned = record && !record->carLocked;
  // A copy: loading may put tuning copies under the car.
  const std::vector<GameObject*> children = car->children();
  for (GameObject* child : children) {
    if (owned && child->CompareTag(kTuningTag)) {
      ShowPanels(true);
      TakeTuning(*child);
      carIndex = record->carIndex;
      // LoadConfig depends on both steps above: the categories decide how many entries are
      // replayed, and carIndex selects the stored text.
      LoadConfig();
      return;
    }
    ShowPanels(false);
  }
}

void TuningController::SetCurrentCarGame() {
  GameObject* car = world().FindWithTag("Player");
  if (!car) return;
  currentCar = car;
  const std::vector<GameObject*> children = car->children();
  for (GameObject* child : children) {
    if (!child->CompareTag(kTuningTag)) continue;
    TakeTuning(*child);
    carIndex = PlaySceneCarIndex();
    LoadConfig();
    return;
  }
}

void TuningController::TakeTuning(GameObject& tuning) {
  // The order found here does not decide which category a number means, because
  // FindCategoryByIndex compares categoryValue() and not the position in the list. Without a
  // ColorSetting below the tuning object, OnBtnColor only messages the parts.
  std::vector<CarPartCategory*> found;
  tuning.GetComponentsInChildren<CarPartCategory>(found);
  usedCarPartCategories.assign(found.begin(), found.end());
  colorSetting = tuning.GetComponentInChildren<ColorSetting>();
}

void TuningController::ShowPanels(bool shown) {
  for (const auto* panel : {&categoriesPanel, &partsPanel, &colorPanel})
    if (*panel) (*panel)->SetActive(shown);
}

int TuningController::PlaySceneCarIndex() {
  platform::PrefsStore& store = platform::PrefsStore::Current();
  // With a list of 5 cars a stored 4 is kept, while 5 or -1 becomes 0. When no list is found the
  // upper limit is not tested. Without a stored index the field's current value is used.
  if (!store.Contains(kSelectedCarIndexKey)) return carIndex;
  const int index = store.ReadInt(kSelectedCarIndexKey);
  const int cars = PlaySceneCarCount(engine());
  if (index < 0 || (cars >= 0 && index >= cars)) return 0;
  return index;
}

// ---- the stored configuration ---------------------------------------------------

void TuningController::LoadConfig() {
  platform::PrefsStore& store = platform::PrefsStore::Current();
  const std::string key = InstalledPartsKey();
  std::string stored = store.Contains(key) ? store.ReadString(key) : std::string(kDefaultInstalledParts);
  // With nine characters stored and 11 entries needed, two zeros are appended. A longer text is
  // not cut, so entries this car does not use survive the next save.
  if (stored.size() < EntriesNeeded()) stored.resize(EntriesNeeded(), '0');
  installedPartsStr = stored;
  installedPartsInt.assign(stored.size(), 0);
  for (size_t i = 0; i < stored.size(); ++i) {
    // Set before the choices below, so the stored digit replaces whatever PutInstalledPartBack
    // wrote to this position when an earlier step of the replay left a category.
    installedPartsInt[i] = DigitValue(stored[i]);
    // With 4 categories and nine digits, positions 0 to 3 are replayed, while 4 to 8 are only kept
    // as numbers.
    if (i >= usedCarPartCategories.size()) continue;
    OnBtnCategory(static_cast<int>(i));
    OnBtnPart(installedPartsInt[i]);
  }
  // Set before the last category choice, because TintCategoryCells marks the current category only
  // once loading is complete.
  initComplete = true;
  OnBtnCategory(0);
}

void TuningController::SaveConfig() {
  if (!initComplete) return;
  std::string saved;
  // LoadConfig gives both lists the same length; taking the smaller keeps the loop within
  // installedPartsInt. The numbers {3, 0, 12} are saved as "300".
  const size_t entries = std::min(installedPartsStr.size(), installedPartsInt.size());
  for (size_t i = 0; i < entries; ++i) saved += EntryText(installedPartsInt[i]);
  installedPartsStr = saved;
  platform::PrefsStore::Current().WriteString(InstalledPartsKey(), installedPartsStr);
}

void TuningController::SaveConfigByExit() {
  // In the garage only the current category can still show a tried part, as leaving a category
  // puts its installed part back. With part 2 installed and locked part 5 on show, OnBtnPart has
  // recorded 5, and this sets the entry back to 2 before saving. If no part carries the installed
  // index, the entry stays as it is.
  if (CarPartCategory* category = FindCategoryByIndex(curCategoryIndex)) {
    for (const auto& part : category->parts) {
      if (!part || part->carPartIndex != category->installedPartIndex) continue;
      SetEntry(curCategoryIndex, part->carPartIndex);
      break;
    }
  }
  SaveConfig();
}

// Room for the car's category count and for each of its category values.
size_t TuningController::EntriesNeeded() const {
  // Entries are addressed by category value, so three categories with values 0, 2 and 11 need 12
  // entries. Negative values are left out before the cast to size_t.
  size_t needed = usedCarPartCategories.size();
  for (const auto& category : usedCarPartCategories)
    if (category && category->categoryValue() >= 0)
      needed = std::max(needed, static_cast<size_t>(category->categoryValue()) + 1);
  return needed;
}

// Car 3 uses "InstalledParts3". Changing carIndex between loading and saving would therefore write
// one car's parts under another car's key.
std::string TuningController::InstalledPartsKey() const { return "InstalledParts" + std::to_string(carIndex); }

void TuningController::SetEntry(int position, int partIndex) {
  // A position without an entry, such as the initial -1, is ignored and the list never grows here.
  // The part index is stored unchecked; EntryText replaces values outside 0 to 9 at saving.
  if (position < 0 || static_cast<size_t>(position) >= installedPartsInt.size()) return;
  installedPartsInt[static_cast<size_t>(position)] = partIndex;
}

// ---- choosing ---------------------------------------------------------------------

void TuningController::OnBtnCategory(int num) {
  prevCategoryIndex = curCategoryIndex;
  curCategoryIndex = num;
  if (num == prevCategoryIndex) return;
  if (isGarage) {
    HidePartsCell();
    if (CarPartCategory* previous = FindCategoryByIndex(prevCategoryIndex))
      PutInstalledPartBack(*previous, prevCategoryIndex);
    if (CarPartCategory* current = FindCategoryByIndex(curCategoryIndex)) {
      ShowPartCells(*current);
      // The panel shows the new category's part even when its index is the
      // one chosen last in the category before.
      changedCategory = true;
      OnBtnPart(current->installedPartIndex);
    }
    TintCategoryCells();
  }
  changedCategory = true;
}

void TuningController::PutInstalledPartBack(CarPartCategory& category, int position) {
  // Each part is messaged, so the tried one need not be known. With part 1 installed and locked
  // part 3 on show, 3 receives false, 1 receives true and the entry returns from 3 to 1. If no
  // part carries the installed index, they all receive false and the entry is left alone.
  for (const auto& part : category.parts) {
    if (!part) continue;
    const bool installed = part->carPartIndex == category.installedPartIndex;
    SendOnBtnPart(*part, installed);
    if (installed) SetEntry(position, part->carPartIndex);
  }
}

void TuningController::ShowPartCells(CarPartCategory& category) {
  for (size_t j = 0; j < category.parts.size(); ++j) {
    // Cells are matched by position in the list. A null part keeps its place, so its cell stays
    // hidden and the following parts still line up.
    const CommonPart* part = category.parts[j].get();
    GameObject* cell = CellAt(partsCell, static_cast<int>(j));
    if (!part || !cell) continue;
    cell->SetActive(true);
    if (auto* image = cell->GetComponent<platform::Image>()) image->sprite = part->carPartIcon;
    ShowLockMark(cell, !part->unlocked);
    Tint(cell, part->unlocked && part->selected ? colorSelectedUnlocked : colorNormal);
  }
}

void TuningController::TintCategoryCells() {
  for (const auto& category : usedCarPartCategories)
    if (category) Tint(CellAt(categoriesCell, category->categoryValue()), colorNormal);
  if (initComplete) Tint(CellAt(categoriesCell, curCategoryIndex), colorSelectedUnlocked);
}

void TuningController::OnBtnPart(int num) {
  prevPartIndex = curPartIndex;
  curPartIndex = num;
  if (num == prevPartIndex && !changedCategory) return;
  // The number is recorded before ChoosePart can replace it: in a category of 4 parts, 7 is
  // recorded while part 0 is chosen. A tried locked part is recorded too, until
  // PutInstalledPartBack or SaveConfigByExit restores the installed one.
  if (initComplete) SetEntry(curCategoryIndex, num);
  if (CarPartCategory* category = FindCategoryByIndex(curCategoryIndex)) ChoosePart(*category);
  changedCategory = false;
}

void TuningController::ChoosePart(CarPartCategory& category) {
  // The range is tested against the list size but the match below uses carPartIndex, so the parts
  // of a category need to be numbered from 0 without gaps for each index in range to find one.
  if (curPartIndex < 0 || static_cast<size_t>(curPartIndex) >= category.parts.size()) curPartIndex = 0;
  for (size_t j = 0; j < category.parts.size(); ++j) {
    CommonPart* part = category.parts[j].get();
    if (!part) continue;
    GameObject* cell = CellAt(partsCell, static_cast<int>(j));
    if (part->carPartIndex != curPartIndex) {
      // Messages go out in list order, so parts after the chosen one receive false after it has
      // received true. A part that changes something shared with its siblings must not undo it on
      // false; TexturedPart, for one, ignores false.
      SendOnBtnPart(*part, false);
      if (isGarage) Tint(cell, colorNormal);
      continue;
    }
    SendOnBtnPart(*part, true);
    // A play scene stops here: the part is shown whether locked or not, and prices, tints and
    // installedPartIndex are left alone.
    if (!isGarage) continue;
    if (part->unlocked) {
      if (garageGuiCtrl) garageGuiCtrl->ShowInstalled();
      // The part on the car: for an index beyond the parts that is part 0,
      // so leaving the category puts a part back instead of none.
      category.installedPartIndex = curPartIndex;
      Tint(cell, colorSelectedUnlocked);
    } else {
      // installedPartIndex is deliberately untouched for a locked part, since it is the only
      // record of what to put back when the trial ends.
      currentPartPrice = part->price;
      if (garageGuiCtrl) garageGuiCtrl->ShowPartPrice(std::to_string(currentPartPrice));
      Tint(cell, colorSelectedLocked);
    }
  }
}

void TuningController::SendOnBtnPart(CommonPart& part, bool chosen) {
  world().SendMessage(part.gameObject(), kOnBtnPart, chosen, platform::MessageMode::ReceiverExpected);
}

void TuningController::OnBtnColor(int num) {
  if (colorSetting) colorSetting->SetColor(num);
  for (const auto& category : usedCarPartCategories) {
    if (!category) continue;
    for (const auto& part : category->parts)
      if (part) world().SendMessage(part->gameObject(), kPaintPart, {}, platform::MessageMode::NoReceiverRequired);
  }
}

// Gives the price of the last locked part chosen in the garage, or 0 before there was one;
// choosing an unlocked part does not reset it.
int TuningController::GetCurrentPartPrice() const { return currentPartPrice; }

CommonPart* TuningController::TriedLockedPart() {
  CarPartCategory* category = FindCategoryByIndex(curCategoryIndex);
  if (!category) return nullptr;
  for (const auto& part : category->parts)
    if (part && part->carPartIndex == curPartIndex) return part->unlocked ? nullptr : part.get();
  return nullptr;
}

void TuningController::PlayerBuyPart() {
  CommonPart* part = TriedLockedPart();
  if (!part) return;
  FindCategoryByIndex(curCategoryIndex)->UnlockedPart(curPartIndex);
  part->unlocked = true;
  ShowLockMark(CellAt(partsCell, part->carPartIndex), false);
  Tint(CellAt(partsCell, curPartIndex), colorSelectedUnlocked);
  if (garageGuiCtrl) garageGuiCtrl->ShowInstalled();
}

CarPartCategory* TuningController::FindCategoryByIndex(int index) {
  // The first match wins, so a second category with the same value would be unreachable. Null is
  // an ordinary result that callers test for.
  for (const auto& category : usedCarPartCategories)
    if (category && category->categoryValue() == index) return category.get();
  return nullptr;
}

// ---- the cells ---------------------------------------------------------------------

void TuningController::FillCategoriesCell() { categoriesCell = ChildrenOf(categoriesPanel); }

void TuningController::FillPartsCell() { partsCell = ChildrenOf(partsPanel); }

void TuningController::HidePartsCell() {
  for (const auto& cell : partsCell)
    if (cell) cell->SetActive(false);
}

}  // namespace game
