/*
 * Works TuningController through its public calls and checks the looks on the car, the HUD cells
 * and the stored strings. A garage test builds its car switched off, after or before filling the
 * store, then calls Show, which activates the car and hands it to the controller; choices,
 * purchases and a save follow. "InstalledParts" plus the car index holds one digit per category
 * value, while "LockedParts" plus car and category holds one digit per part. A locked part being
 * tried is on the car but must not reach the installed string until it is bought. The play test
 * instead runs frames until the controller has picked up the selected car.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "garage/tuning_fixture.h"
#include "scenes/game_controller2.h"
#include "platform/core/world.h"

namespace {

using namespace tuning_testing;
using platform::Color;
using Shown = std::vector<int>;

// The tints expected of a cell that is not chosen, of a locked part being tried and of the chosen
// cell. The fixture sets no colours, so these must match the controller's own defaults.
constexpr Color kNormal{1, 1, 1, 1};
constexpr Color kTriedLocked{1, 0.5f, 0.25f, 1};
constexpr Color kChosen{0.25f, 0.5f, 1, 1};

class GarageTuning : public TuningWorld {
 public:
  // The HUD and the controller exist before any car. Table tests do not get this and call Garage
  // on their own scene.
  void SetUp() override { Garage(); }
  // Every part of the car's categories unlocked.
  void UnlockAll(int carIndex, size_t categories) {
    // Covers category values from 0 up without gaps, as Layout makes them. Call it before Show,
    // because the categories read their strings when the car is switched on.
    for (size_t v = 0; v < categories; ++v)
      Store().WriteString("LockedParts" + std::to_string(carIndex) + std::to_string(v), "111111111");
  }
};

// ---- loading and saving -------------------------------------------------------------

TEST_F(GarageTuning, NothingStoredShowsPartZeroEverywhereAndSavesNineZerosOnExit) {
  FixtureCar car = BuildCar("Car", 0, Layout({3, 2, 4}));
  Show(car);

  EXPECT_EQ(car.ShownAll(), (Shown{0, 0, 0}));
  EXPECT_TRUE(categoriesPanel->activeSelf() && partsPanel->activeSelf() && colorPanel->activeSelf());
  EXPECT_EQ(tuning->curCategoryIndex, 0) << "the garage opens on the first category";
  EXPECT_EQ(PartCellsShown(), 3);
  // Icons are named by category value and part index, so "icon 0.1" in cell 1 shows that the cells
  // were filled from category 0.
  EXPECT_EQ(PartCell(1)->GetComponent<platform::Image>()->sprite->name, "icon 0.1");
  EXPECT_FALSE(LockMarkShown(0));
  EXPECT_TRUE(LockMarkShown(1));
  EXPECT_EQ(PartTint(0), kChosen);
  EXPECT_EQ(PartTint(1), kNormal);
  EXPECT_EQ(CategoryTint(0), kChosen);
  EXPECT_EQ(CategoryTint(1), kNormal);
  EXPECT_TRUE(partInstalledLbl->activeSelf());
  EXPECT_FALSE(partBuyBtn->activeSelf());
  EXPECT_EQ(Stored("InstalledParts0"), std::nullopt) << "showing a car stores nothing";

  tuning->SaveConfigByExit();
  // With nothing stored, the string gets nine digits even though this car has three categories.
  EXPECT_EQ(Stored("InstalledParts0"), "000000000");
}

TEST_F(GarageTuning, NineStoredEntriesOnACarWithSixCategoriesRestoreSixAndSaveAllNine) {
  // The first six digits belong to the car's categories. The last three have no category here and
  // must come through loading and saving unchanged.
  Store().WriteString("InstalledParts3", "101010789");
  UnlockAll(3, 6);
  FixtureCar car = BuildCar("Car", 3, Layout({2, 2, 2, 2, 2, 2}));
  Show(car);
  EXPECT_EQ(car.ShownAll(), (Shown{1, 0, 1, 0, 1, 0}));
  EXPECT_EQ(tuning->installedPartsInt, (std::vector<int>{1, 0, 1, 0, 1, 0, 7, 8, 9}));

  tuning->SaveConfigByExit();
  EXPECT_EQ(Stored("InstalledParts3"), "101010789");
}

TEST(TuningStoredString, AShortOrUnreadableStringIsReadPaddedWithZerosAndSavedWhole) {
  struct Case {
    const char* stored;
    Shown shown;
    const char* saved;
  };
  const Case cases[] = {
      {"1", {1, 0, 0}, "100"},
      {"1x2", {1, 0, 2}, "102"},
      {"", {0, 0, 0}, "000"},
      {"2-", {2, 0, 0}, "200"},
      {"3??1", {0, 0, 0}, "0001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
    TuningScene scene;
    scene.Garage();
    scene.Store().WriteString("InstalledParts0", c.stored);
    // Unlocks all parts of the three categories, so locks play no role in what is shown.
    for (int v = 0; v < 3; ++v) scene.Store().WriteString("LockedParts0" + std::to_string(v), "1111");
    FixtureCar car = scene.BuildCar("Car", 0, Layout({3, 2, 4}));
    // Starts before Show, so an error logged while the string is read counts too.
    platform::LogCapture log;
    scene.Show(car);
    EXPECT_EQ(car.ShownAll(), c.shown);
    scene.tuning->SaveConfigByExit();
    EXPECT_EQ(scene.Stored("InstalledParts0"), c.saved);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
  }
}

TEST_F(GarageTuning, ACarWhoseCategoriesSkipValuesKeepsTheChoiceOfItsHighestOne) {
  // One digit is too short for category value 8; saving has to lengthen the string to nine digits
  // so that index 8 can hold the choice.
  Store().WriteString("InstalledParts0", "0");
  Store().WriteString("LockedParts08", "11");
  FixtureCar car = BuildCar("Car", 0, {{0, 2}, {8, 2}});
  Show(car);
  // The argument is the category value, not its position, which would be 1 here.
  tuning->OnBtnCategory(8);
  tuning->OnBtnPart(1);
  tuning->SaveConfigByExit();
  EXPECT_EQ(Stored("InstalledParts0"), "000000001");
}

TEST(TuningNothingLoaded, LeavingWithACarThatIsNotOwnedOnTheStandWritesNothing) {
  struct Case {
    const char* what;
    CarOptions options;
  };
  const Case cases[] = {{"a locked car", Locked()}, {"a car without its record", WithoutRecord()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TuningScene scene;
    scene.Garage();
    FixtureCar car = scene.BuildCar("Car", 1, Layout({2, 2}), c.options);
    scene.Show(car);
    EXPECT_FALSE(scene.categoriesPanel->activeSelf() || scene.partsPanel->activeSelf() ||
                 scene.colorPanel->activeSelf());
    EXPECT_TRUE(scene.tuning->usedCarPartCategories.empty());
    // No categories were loaded from this car, so these calls have nothing to show or unlock, and
    // the save after them must still write nothing.
    scene.tuning->OnBtnCategory(1);
    scene.tuning->OnBtnPart(1);
    EXPECT_EQ(scene.tuning->curPartIndex, 1) << "choices only move the indexes";
    scene.tuning->SaveConfigByExit();
    // Car 0 is checked as well as car 1, the one on the stand, to catch a save made under index 0
    // when no car is loaded.
    EXPECT_EQ(scene.Stored("InstalledParts0"), std::nullopt);
    EXPECT_EQ(scene.Stored("InstalledParts1"), std::nullopt);
  }
}

TEST_F(GarageTuning, AfterAnOwnedCarALockedOneSavesOnlyTheOwnedCarAtTheChange) {
  FixtureCar owned = BuildCar("Owned", 0, Layout({3}));
  FixtureCar locked = BuildCar("Locked", 1, Layout({3}), Locked());
  Show(owned);
  Show(locked, {&owned});
  EXPECT_EQ(Stored("InstalledParts0"), "000000000");
  // A marker that differs from the zeros saved at the change: if leaving wrote the owned car once
  // more, the 2 would be gone.
  Store().WriteString("InstalledParts0", "200000000");
  tuning->SaveConfigByExit();
  EXPECT_EQ(Stored("InstalledParts0"), "200000000") << "the owned car is not written again";
  EXPECT_EQ(Stored("InstalledParts1"), std::nullopt);
}

// ---- trying parts ------------------------------------------------------------------------

TEST_F(GarageTuning, ATriedLockedPartShowsWithItsPriceAndLeavingTheCategoryPutsTheInstalledOneBack) {
  FixtureCar car = BuildCar("Car", 0, Layout({3, 2, 4}));
  Show(car);
  tuning->OnBtnCategory(2);
  // Only part 0 is unlocked when nothing is stored, so part 3 is a trial. Its price is 100 × (3 +
  // 1) = 400.
  tuning->OnBtnPart(3);
  EXPECT_EQ(car.Shown(2), 3);
  EXPECT_EQ(PriceText(), "price : 400");
  EXPECT_TRUE(partBuyBtn->activeSelf());
  EXPECT_FALSE(partInstalledLbl->activeSelf());
  EXPECT_EQ(PartTint(3), kTriedLocked);
  EXPECT_EQ(PartTint(0), kNormal);
  EXPECT_EQ(tuning->GetCurrentPartPrice(), 400);
  EXPECT_EQ(tuning->installedPartsInt[2], 3) << "the tried part, while in its category";

  // Leaving drops the trial: category 2 goes back to part 0, and the panel now shows the two parts
  // of category 1.
  tuning->OnBtnCategory(1);
  EXPECT_EQ(car.Shown(2), 0);
  EXPECT_EQ(tuning->installedPartsInt[2], 0);
  EXPECT_EQ(PartCellsShown(), 2);
  EXPECT_EQ(CategoryTint(1), kChosen);
  EXPECT_EQ(CategoryTint(2), kNormal);
}

TEST(TuningTriedPart, LeavingTheGarageOrMovingToAnotherCarSavesTheInstalledPart) {
  for (const bool leave : {true, false}) {
    SCOPED_TRACE(leave ? "leaving the garage" : "moving to another car");
    TuningScene scene;
    scene.Garage();
    // The digit at index 2 installs part 2 in category 2. The lock string "1010" opens parts 0 and
    // 2 and leaves part 3 locked, so choosing 3 below is only a trial and either way out must save
    // the 2.
    scene.Store().WriteString("InstalledParts0", "002000000");
    scene.Store().WriteString("LockedParts02", "1010");
    FixtureCar car = scene.BuildCar("Car", 0, Layout({3, 2, 4}));
    FixtureCar other = scene.BuildCar("Other", 1, Layout({2}));
    scene.Show(car);
    ASSERT_EQ(car.Shown(2), 2);
    scene.tuning->OnBtnCategory(2);
    scene.tuning->OnBtnPart(3);
    ASSERT_EQ(car.Shown(2), 3);
    if (leave) scene.tuning->SaveConfigByExit();
    else scene.Show(other, {&car});
    EXPECT_EQ(scene.Stored("InstalledParts0"), "002000000");
  }
}

TEST_F(GarageTuning, TheCurrentCategoryOrPartAgainDoesNothingUnlessTheCategoryChangedSince) {
  FixtureCar car = BuildCar("Car", 0, Layout({3, 2}));
  Show(car);
  tuning->OnBtnPart(1);
  // Drops what the first choice sent, so the log holds only the repeated clicks.
  heard.clear();
  tuning->OnBtnCategory(0);
  tuning->OnBtnPart(1);
  EXPECT_EQ(heard, Log{});
  EXPECT_EQ(car.Shown(0), 1);

  tuning->OnBtnCategory(1);
  heard.clear();
  tuning->OnBtnPart(0);
  // Part 0 is already on the car, yet the first click after a category change tells each part of
  // the category, in index order. The second click is a real repeat and stays silent.
  EXPECT_EQ(heard, (Log{"Piece 1.0 true", "Piece 1.1 false"})) << "the category changed since";
  heard.clear();
  tuning->OnBtnPart(0);
  EXPECT_EQ(heard, Log{});
}

TEST_F(GarageTuning, AnIndexBeyondThePartsChoosesPartZeroWhileTheEntryHoldsTheIndex) {
  FixtureCar car = BuildCar("Car", 0, Layout({3, 2}));
  Show(car);
  // Part 1 goes on first, so that falling back to part 0 is a visible change.
  tuning->OnBtnPart(1);
  tuning->OnBtnPart(7);
  EXPECT_EQ(car.Shown(0), 0);
  EXPECT_EQ(tuning->curPartIndex, 0);
  // The entry keeps the raw index for as long as the category is open. Changing category puts the
  // installed part back, so the 7 never gets into the string.
  EXPECT_EQ(tuning->installedPartsInt[0], 7);
  EXPECT_EQ(PartTint(0), kChosen);

  tuning->OnBtnCategory(1);
  EXPECT_EQ(car.Shown(0), 0) << "part 0 stays on the car";
  tuning->SaveConfigByExit();
  EXPECT_EQ(Stored("InstalledParts0"), "000000000");
}

TEST(TuningWildIndexes, IndexesOutsideTheCellsPartsAndCategoriesNeitherCrashNorBreakTheString) {
  TuningScene scene;
  // Two part cells against categories of up to four parts, so choosing part 3 has no cell to tint.
  scene.Garage(2);
  FixtureCar car = scene.BuildCar("Car", 0, Layout({3, 2, 4}));
  scene.Show(car);
  game::TuningController& t = *scene.tuning;
  platform::LogCapture log;
  t.OnBtnCategory(42);
  EXPECT_EQ(scene.PartCellsShown(), 0) << "no category 42 on the car";
  t.OnBtnPart(5);
  // There is no current category here, so there is nothing to buy.
  t.PlayerBuyPart();
  t.OnBtnCategory(-1);
  t.OnBtnPart(-3);
  t.OnBtnCategory(2);
  t.OnBtnPart(3);
  EXPECT_EQ(car.Shown(2), 3) << "a part without a cell still shows on the car";
  // This purchase is the one that counts: part 3 of category 2 becomes installed and is the 3 in
  // the string saved at the end.
  t.PlayerBuyPart();
  EXPECT_EQ(scene.Stored("LockedParts02"), "100100000");
  t.OnBtnCategory(1);
  t.OnBtnPart(-2);
  EXPECT_EQ(car.Shown(1), 0);
  t.OnBtnCategory(0);
  // Written out as it stands, 12 would take two characters and shift the digits of the later
  // categories. The save puts 0 for category 0 instead.
  t.OnBtnPart(12);
  t.SaveConfig();
  EXPECT_EQ(scene.Stored("InstalledParts0"), "003000000") << "one digit per category";
  EXPECT_EQ(car.ShownAll(), (Shown{0, 0, 3}));
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

// ---- buying and painting ---------------------------------------------------------------

TEST_F(GarageTuning, BuyingClearsTheLockMarkShowsInstalledAndBecomesWhatCategoryChangesPutBack) {
  FixtureCar car = BuildCar("Car", 0, Layout({3, 2}));
  Show(car);
  // Only part 0 is open at this point, so part 2 starts as a trial with its lock mark on.
  tuning->OnBtnPart(2);
  ASSERT_TRUE(LockMarkShown(2));
  tuning->PlayerBuyPart();
  EXPECT_FALSE(LockMarkShown(2));
  EXPECT_EQ(PartTint(2), kChosen);
  EXPECT_TRUE(partInstalledLbl->activeSelf());
  EXPECT_FALSE(partBuyBtn->activeSelf() || partPriceLbl->activeSelf());
  EXPECT_TRUE(car.Part(0, 2).unlocked);
  EXPECT_EQ(Stored("LockedParts00"), "101000000");

  // Before the purchase this change would have put part 0 back. Now part 2 is the installed one
  // and stays on, here and after returning.
  tuning->OnBtnCategory(1);
  EXPECT_EQ(car.Shown(0), 2);
  tuning->OnBtnCategory(0);
  EXPECT_EQ(car.Shown(0), 2);
  EXPECT_FALSE(LockMarkShown(2));
  tuning->SaveConfigByExit();
  EXPECT_EQ(Stored("InstalledParts0"), "200000000");
}

TEST_F(GarageTuning, AColourPaintsTheCarAndTellsEveryPart) {
  FixtureCar car = BuildCar("Car", 0, Layout({2, 1}));
  platform::Material& paint = engine.assets().DeclareMaterial("paint");
  GameObject* shell = engine.CreateObject("Shell", car.root);
  auto* renderer = shell->AddComponent<platform::Renderer>();
  car.paint->colorableParts.emplace_back(shell);
  // Both entries share one material and differ only in colour, so the blue on the shell can come
  // only from the colour of entry 1.
  for (Color colour : {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}}) {
    game::CarColorClass& entry = car.paint->carColorEntity.emplace_back();
    entry.carColors = colour;
    entry.carMaterials.shared = &paint;
  }
  Show(car);
  // Leaves out whatever the parts heard during Show.
  heard.clear();
  tuning->OnBtnColor(1);
  // Parts that are not on the car hear the paint message too, so one chosen later can match.
  EXPECT_EQ(heard, (Log{"Piece 0.0 paint", "Piece 0.1 paint", "Piece 1.0 paint"}));
  EXPECT_EQ(Store().ReadInt("CarColor0", -1), 1);
  EXPECT_EQ(renderer->material().color(), (Color{0, 0, 1, 1}));
}

// ---- play scenes ---------------------------------------------------------------------------

TEST(PlayTuning, TheSelectedCarWearsItsStoredPartsAfterTwoFrames) {
  struct Case {
    const char* what;
    std::optional<int> selected;
    bool second;
  };
  // There are two cars, so 2 is the first index past the end. That row, the negative one and the
  // one with nothing stored all end with the first car.
  const Case cases[] = {
      {"nothing stored", std::nullopt, false},
      {"car 1", 1, true},
      {"an index beyond the cars", 2, false},
      {"a negative index", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TuningScene scene;
    // The two strings differ in both categories, so a car wearing the other one's parts would be
    // noticed. Nothing unlocks these parts, yet they are worn: no lock check holds them back here.
    scene.Store().WriteString("InstalledParts0", "12");
    scene.Store().WriteString("InstalledParts1", "21");
    if (c.selected) scene.Store().WriteInt("SelectedCarIndex", *c.selected);
    FixtureCar first = scene.BuildCar("First", 0, Layout({3, 3}), PlayerCar());
    FixtureCar second = scene.BuildCar("Second", 1, Layout({3, 3}), PlayerCar());
    scene.Controller(false);
    // The free-ride controller switches the selected car on, as the scene does.
    GameObject* main = scene.engine.CreateObject("Main");
    // Off while the list of cars is filled, so the controller does not start with an empty one.
    main->SetActive(false);
    auto* freeRide = main->AddComponent<game::GameController2>();
    freeRide->cars = {first.root, second.root};
    main->SetActive(true);

    scene.Frames(2);
    const FixtureCar& driven = c.second ? second : first;
    ASSERT_TRUE(driven.root->activeSelf());
    EXPECT_EQ(driven.ShownAll(), (c.second ? Shown{2, 1} : Shown{1, 2}));
    EXPECT_EQ(scene.tuning->currentCar.get(), driven.root);
    EXPECT_EQ(scene.tuning->initComplete, true);
    // Still two characters: a save would have been free to rewrite the string, and none took
    // place.
    EXPECT_EQ(scene.Stored("InstalledParts0"), "12") << "play scenes save nothing";
  }
}

}  // namespace
