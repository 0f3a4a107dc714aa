#pragma once
// A car's tuning: one installed part per category plus the paint. In the
// garage it drives the category, part and colour panels for the car on the
// stand, keeps that car's configuration in memory and saves it; in a play
// scene (isGarage false) it rebuilds the selected car from the saved
// configuration once. It reaches the parts only through the named messages
// "OnBtnPart" (true for the chosen part of a category, false for the others;
// a receiver is expected) and "PaintPart" (no receiver required).
//
// Stored: "InstalledParts" + car index, one decimal digit per category value,
// position 0 first; "000000000" when nothing is stored.
// - Loading restores positions 0 to n-1 for a car with n categories through
//   the ordinary category and part choices, so their early returns apply;
//   initComplete is false meanwhile, so the restore records no choice.
// - A stored string shorter than the car's categories is read padded with
//   "0", far enough to hold the car's category count and each of its
//   category values; a character that is not a digit reads as 0. Every entry
//   is saved back: the saved string is never shorter than the stored one.
// - An entry that is not a single digit (a part index above 9 or below 0
//   from a button) is saved as 0, the part such an index shows on the car.
// - Saving while no configuration is loaded (a locked car on the stand)
//   writes nothing.
// - Trying a locked part shows it on the car with its price; leaving the
//   category puts the installed part back on the car, and moving to another
//   car or leaving the garage saves the installed part, not the tried one.
// - A part index outside the category's parts (beyond it, or below 0)
//   chooses part 0 on the car while the entry holds the index passed; an
//   unlocked part 0 then counts as the category's installed part, so leaving
//   the category or the garage keeps it on the car and records 0. Cells missing for an index
//   are skipped; an index with no category or entry changes only the
//   current indexes.
// - A category change always refreshes the part panel for the category's
//   installed part. Only a locked part on trial is bought: PlayerBuyPart
//   with an unlocked part on the car changes nothing.
// - Play scenes: on its first frame it waits the current frame's duration
//   (scaled time), so the scene has switched the selected car on, then finds
//   the active car tagged "Player". The index is "SelectedCarIndex" (0 when
//   none is stored); one outside the play scene's car list reads car 0's
//   configuration, as the scene shows car 0 for it.
// - A car without CarLocked on the garage stand counts as not owned: the
//   panels hide and nothing is loaded. A car change also forgets the
//   previous car's paint component.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/core/math.h"

namespace game {

class CarPartCategory;
class ColorSetting;
class CommonPart;
class GarageGUIController;

class TuningController : public platform::Behaviour {
  KB_COMPONENT(TuningController)
 public:
  static constexpr std::string_view kDefaultInstalledParts = "000000000";

  // Settings
  platform::Ref<platform::GameObject> categoriesPanel;
  platform::Ref<platform::GameObject> partsPanel;
  platform::Ref<platform::GameObject> colorPanel;
  bool isGarage = false;

  // State
  std::vector<platform::Ref<CarPartCategory>> usedCarPartCategories;
  platform::Ref<ColorSetting> colorSetting;
  std::vector<platform::Ref<platform::GameObject>> partsCell;
  std::vector<platform::Ref<platform::GameObject>> categoriesCell;
  int prevCategoryIndex = -1;
  int curCategoryIndex = -1;
  int prevPartIndex = -1;
  int curPartIndex = -1;
  platform::Ref<platform::GameObject> currentCar;
  bool changedCategory = false;
  std::string installedPartsStr;
  std::vector<int> installedPartsInt;
  int carIndex = 0;
  bool initComplete = false;
  int currentPartPrice = 0;
  platform::Ref<GarageGUIController> garageGuiCtrl;
  platform::Color colorNormal{1, 1, 1, 1};
  platform::Color colorSelectedLocked{1, 0.5f, 0.25f, 1};
  platform::Color colorSelectedUnlocked{0.25f, 0.5f, 1, 1};

  void SetCurrentCarGarage(platform::GameObject* car);
  void SetCurrentCarGame();
  void LoadConfig();
  void SaveConfig();
  void SaveConfigByExit();
  void OnBtnCategory(int num);
  void OnBtnPart(int num);
  void OnBtnColor(int num);
  int GetCurrentPartPrice() const;
  // The part on trial when it is locked, the only part there is to buy.
  CommonPart* TriedLockedPart();
  void PlayerBuyPart();
  CarPartCategory* FindCategoryByIndex(int index);
  void FillCategoriesCell();
  void FillPartsCell();
  void HidePartsCell();

  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  void TakeTuning(platform::GameObject& tuning);
  void ShowPanels(bool shown);
  int PlaySceneCarIndex();
  size_t EntriesNeeded() const;
  std::string InstalledPartsKey() const;
  void SetEntry(int position, int partIndex);
  void PutInstalledPartBack(CarPartCategory& category, int position);
  void ShowPartCells(CarPartCategory& category);
  void TintCategoryCells();
  void ChoosePart(CarPartCategory& category);
  void SendOnBtnPart(CommonPart& part, bool chosen);
};

}  // namespace game
