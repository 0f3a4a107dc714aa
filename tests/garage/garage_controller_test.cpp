/*
 * Plays through the garage scene built by GarageScene and checks what is shown, saved and paid.
 * Enter loads the scene anew, which replaces the objects and the fixture's pointers to them, while
 * the preference store lives on, so a second Enter stands for a later visit. Values to be found on
 * opening must therefore be stored before Enter. Most operations are called directly on the
 * controllers; clicks and key presses go through the engine's input.
 */
#include "garage/garage_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "garage_fixture.h"
#include "support/fake_reward_ads.h"

namespace {

using garage_testing::GarageScene;
using ::testing::ElementsAre;

using GarageControllerTest = GarageScene;

// The five car widgets, the drive control: shown or not.
struct CarWidgets {
  // The order matters: the constants below and WidgetsOf fill these fields by position.
  bool select, selected, price, buy, lock;
  friend bool operator==(const CarWidgets&, const CarWidgets&) = default;
  friend std::ostream& operator<<(std::ostream& os, const CarWidgets& w) {
    return os << "select " << w.select << ", selected " << w.selected << ", price " << w.price << ", buy " << w.buy
              << ", lock " << w.lock;
  }
};
constexpr CarWidgets kChosen{false, true, false, false, false};
constexpr CarWidgets kOwned{true, false, false, false, false};
constexpr CarWidgets kLocked{false, false, true, true, true};

CarWidgets WidgetsOf(const GarageScene& s) {
  return {GarageScene::Shown(s.selectBtn), GarageScene::Shown(s.selectLbl), GarageScene::Shown(s.priceLbl),
          GarageScene::Shown(s.buyBtn), GarageScene::Shown(s.lockIcon)};
}

// With three cars, going back from 0 lands on 2 and going forward from 2 lands on 0. Paging moves
// only the car on the stand: selCarIndex stays 0 and nothing is stored.
TEST_F(GarageControllerTest, PagingWrapsAtBothEndsAndKeepsTheChosenCar) {
  Enter();
  EXPECT_THAT(ActiveCars(), ElementsAre(0));
  garage->OnBtnPrev();
  EXPECT_THAT(ActiveCars(), ElementsAre(2));
  garage->OnBtnNext();
  EXPECT_THAT(ActiveCars(), ElementsAre(0));
  garage->OnBtnNext();
  EXPECT_THAT(ActiveCars(), ElementsAre(1));
  EXPECT_EQ(garage->selCarIndex, 0);
  EXPECT_FALSE(Store().Contains("SelectedCarIndex"));
}

TEST_F(GarageControllerTest, WithNothingStoredOpensOnCarZeroAndWritesNothingUntilSelect) {
  Enter();
  EXPECT_THAT(ActiveCars(), ElementsAre(0));
  Frames(10);
  EXPECT_FALSE(Store().Contains("SelectedCarIndex"));
  garage->OnBtnNext();
  garage->OnBtnSelect();
  // The default of -1 is no car, so a missing entry cannot pass for a stored choice.
  EXPECT_EQ(Store().ReadInt("SelectedCarIndex", -1), 1);
  EXPECT_EQ(garage->selCarIndex, 1);
  EXPECT_THAT(ActiveCars(), ElementsAre(1));
}

TEST_F(GarageControllerTest, OpensOnTheStoredCarOrOnCarZeroWhenTheIndexIsNoCar) {
  struct Case {
    int stored;
    int shown;
  };
  // The cars are 0 to 2, so 3 is the first index past the end and -1 the last before the start;
  // both fall back to car 0.
  for (const Case& c : {Case{2, 2}, Case{1, 1}, Case{3, 0}, Case{-1, 0}}) {
    Store().WriteInt("SelectedCarIndex", c.stored);
    Enter();
    EXPECT_THAT(ActiveCars(), ElementsAre(c.shown)) << "stored " << c.stored;
    EXPECT_EQ(garage->curCarIndex, c.shown) << "stored " << c.stored;
  }
}

TEST_F(GarageControllerTest, BuyingAsksToConfirmWhenTheMoneyReachesThePrice) {
  struct Case {
    int money;
    bool confirm;
  };
  // Car 1 costs 1500, so 1499 is one short and an exact match is enough. Enter builds the dialogs
  // anew and hidden, so nothing stays open from the case before.
  for (const Case& c : {Case{1500, true}, Case{1499, false}, Case{5000, true}}) {
    StoreMoney(c.money);
    Enter();
    garage->OnBtnNext();
    garage->OnBtnBuy();
    EXPECT_EQ(Shown(dialogBuying), c.confirm) << c.money;
    EXPECT_EQ(Shown(dialogNoMoney), !c.confirm) << c.money;
  }
}

TEST_F(GarageControllerTest, ALockedCarShowsItsPriceAndTheChosenCarItsSelectedLabel) {
  Enter();
  EXPECT_EQ(WidgetsOf(*this), kChosen);
  garage->OnBtnNext();
  EXPECT_EQ(WidgetsOf(*this), kLocked);
  EXPECT_EQ(TextOf(priceLbl), "price : 1500");
  garage->OnBtnNext();
  EXPECT_EQ(TextOf(priceLbl), "price : 3000");
}

TEST_F(GarageControllerTest, BuyingPaysRecordsTheCarAndHidesItsPriceAtOnce) {
  StoreMoney(2000);
  Enter();
  garage->OnBtnNext();
  garage->OnBtnBuy();
  // OnBtnBuy has only asked for confirmation; this call does the buying, and 2000 - 1500 leaves
  // 500.
  garage->PlayerBuyCar();
  EXPECT_EQ(Store().ReadInt("Car1Open", 0), 1);
  EXPECT_EQ(money->GetMoney(), 500);
  EXPECT_EQ(TextOf(moneyTxt), "$ 500");
  EXPECT_EQ(WidgetsOf(*this), kOwned) << "bought, not chosen: it can be selected";
  EXPECT_FALSE(Store().Contains("SelectedCarIndex")) << "buying does not choose the car";

  // The rebuilt scene sets car 1 up as locked again, so its owned state can come only from the
  // store.
  Enter();
  garage->OnBtnNext();
  EXPECT_EQ(WidgetsOf(*this), kOwned) << "the car stays bought in the next visit";
}

TEST_F(GarageControllerTest, BuyingStartsTheDailyBonusOfTheCarBought) {
  StoreMoney(2000);
  Enter();
  garage->OnBtnNext();
  Frames(2);
  EXPECT_FALSE(Bonus(1)->isWorked) << "a car not owned has no countdown";
  EXPECT_FALSE(Store().Contains("LastPlayTime_1_2"));
  garage->PlayerBuyCar();
  EXPECT_TRUE(Bonus(1)->isWorked);
  EXPECT_TRUE(Store().Contains("LastPlayTime_1_2"));
  Frames(2);
  // Two frames are a thirtieth of a second, so a countdown from 24 hours has just dropped below
  // the full day.
  EXPECT_EQ(TextOf(bonusTimer), "23:59:59");
}

TEST_F(GarageControllerTest, AnyStoredValueButZeroCountsAsBought) {
  struct Case {
    std::optional<int> stored;
    bool owned;
  };
  for (const Case& c : {Case{1, true}, Case{2, true}, Case{-1, true}, Case{0, false}, Case{std::nullopt, false}}) {
    // Starts from an empty store; otherwise the nullopt case would read the 0 left by the case
    // before it.
    platform::PrefsStore::SetCurrent(nullptr);
    if (c.stored) Store().WriteInt("Car2Open", *c.stored);
    Enter();
    garage->OnBtnPrev();
    EXPECT_EQ(WidgetsOf(*this), c.owned ? kOwned : kLocked) << (c.stored ? std::to_string(*c.stored) : "none");
    EXPECT_EQ(garage->IsCarLocked(), !c.owned);
  }
}

TEST_F(GarageControllerTest, TheChosenCarIsMarkedWheneverItIsOnTheStand) {
  Store().WriteInt("Car2Open", 1);
  Enter();
  garage->OnBtnPrev();
  EXPECT_EQ(WidgetsOf(*this), kOwned);
  Click(selectBtn);
  EXPECT_EQ(Store().ReadInt("SelectedCarIndex", -1), 2);
  EXPECT_EQ(garage->selCarIndex, 2);
  EXPECT_EQ(WidgetsOf(*this), kChosen);

  // Three steps back make a full round, from 2 to 1 to 0 to 2, past a locked car and an owned one
  // to the chosen one.
  garage->OnBtnPrev();
  EXPECT_EQ(WidgetsOf(*this), kLocked) << "a locked car can only be bought";
  garage->OnBtnPrev();
  EXPECT_EQ(WidgetsOf(*this), kOwned) << "car 0 is owned but no longer chosen";
  garage->OnBtnPrev();
  EXPECT_EQ(WidgetsOf(*this), kChosen) << "paged away and back, the chosen car is still marked";
}

TEST_F(GarageControllerTest, TheBackKeyLeavesOnReleaseOnly) {
  Enter();
  Key(true);
  Frames(5);
  EXPECT_EQ(engine.sceneName(), "garage");
  Key(false);
  EXPECT_EQ(engine.sceneName(), "menu");
}

TEST_F(GarageControllerTest, LeavingSavesTheTuningOfTheCarOnTheStandFirst) {
  for (bool byKey : {true, false}) {
    // The first pass leaves InstalledParts0 behind, so without a fresh store the check that it is
    // absent would fail in the second.
    platform::PrefsStore::SetCurrent(nullptr);
    Enter();
    EXPECT_FALSE(Store().Contains("InstalledParts0"));
    if (byKey) {
      Key(true);
      Key(false);
    } else {
      garage->OnBtnExit();
      Frame();
    }
    EXPECT_EQ(engine.sceneName(), "menu") << (byKey ? "back key" : "exit control");
    // The first digit is the wheel set fitted, 0 for the stock one.
    EXPECT_EQ(Store().ReadString("InstalledParts0"), "000000000") << (byKey ? "back key" : "exit control");
  }
}

TEST_F(GarageControllerTest, TheTuningPanelsFollowTheLockOfTheCarOnTheStand) {
  StoreMoney(2000);
  Enter();
  EXPECT_TRUE(Shown(categoriesPanel));
  garage->OnBtnNext();
  EXPECT_FALSE(Shown(categoriesPanel)) << "a locked car cannot be tuned";
  EXPECT_FALSE(Shown(colorPanel));
  // No paging follows the purchase, so buying itself has to bring the panels back.
  garage->PlayerBuyCar();
  EXPECT_TRUE(Shown(categoriesPanel)) << "the car bought is tuned at once";
  EXPECT_TRUE(Shown(colorPanel));

  Enter();
  garage->OnBtnNext();
  EXPECT_TRUE(Shown(categoriesPanel)) << "a car bought in an earlier visit is tuned";
}

TEST_F(GarageControllerTest, TheConnectionCheckWiredToAControlOpensTheDialogOfItsAnswer) {
  struct Case {
    platform::HttpAnswers answers;
    bool noConnection;
  };
  for (const Case& c : {Case{platform::HttpAnswers::AlwaysFail, true}, Case{platform::HttpAnswers::AlwaysSucceed, false}}) {
    platform::HttpRequest::SetAnswers(c.answers);
    Enter();
    Click(connectionBtn);
    // Click has already run one frame; this one gives the answer time to reach the dialogs.
    Frame();
    EXPECT_EQ(Shown(dialogNoConnection), c.noConnection);
    EXPECT_EQ(Shown(dialogNoVideo), !c.noConnection);
  }
}

TEST_F(GarageControllerTest, FreeCoinsOpenTheirDialogAndPayTheReward) {
  StoreMoney(250);
  Enter();
  EXPECT_EQ(TextOf(moneyTxt), "$ 250");
  garage->OnBtnFreeCoins();
  EXPECT_TRUE(Shown(dialogFreeCoins));
  garage->FreeCoinsReward();
  EXPECT_EQ(money->GetMoney(), 1250);
  EXPECT_EQ(TextOf(moneyTxt), "$ 1250");
}

// The dialog's watch control asks for a video; only one watched to the end pays.
TEST_F(GarageControllerTest, FreeCoinsArePaidOnlyForAVideoWatchedToTheEnd) {
  StoreMoney(250);
  Enter();
  testing_support::AdRequests requests;
  // The fake goes in after Enter, because Enter creates a new controller and a fake set earlier
  // would stay with the old one.
  garage->adsAdapter = std::make_unique<testing_support::FakeRewardAds>(requests);
  garage->OnBtnWatchFreeCoins();
  EXPECT_EQ(requests.asked, 1);
  EXPECT_EQ(money->GetMoney(), 250);  // nothing before the video ends; skipped, it never answers
  requests.Answer(true);
  EXPECT_EQ(money->GetMoney(), 1250);
  garage->OnBtnWatchFreeCoins();
  requests.Answer(false);  // no video to show
  EXPECT_EQ(money->GetMoney(), 1250);
  EXPECT_TRUE(Shown(dialogNoVideo));
}

TEST_F(GarageControllerTest, OverlappingMoneyFlashesEndInTheNormalColour) {
  const platform::Color normal{0.9f, 0.8f, 0.1f, 1};
  const platform::Color flash{1, 0, 0, 0.5f};
  configure = [this, normal] { gui->moneyTxt->color = normal; };
  Enter();
  auto colour = [this] { return moneyTxt->GetComponent<platform::Text>()->color; };
  money->AddMoney(100, false);
  EXPECT_EQ(colour(), flash);
  // The second flash starts at 0.5 s. At 1.25 s the first is over and the second is 0.75 s old; at
  // 1.75 s both are over. A second flash that took the colour it found as the one to restore would
  // leave the label in the flash colour.
  FramesFor(0.5);
  money->AddMoney(100, false);
  FramesFor(0.75);
  EXPECT_EQ(colour(), flash) << "the second flash still runs";
  FramesFor(0.5);
  EXPECT_EQ(colour(), normal);
  EXPECT_EQ(TextOf(moneyTxt), "$ 200");
}

TEST_F(GarageControllerTest, BuyingAPartAsksToConfirmWhenTheMoneyReachesItsPriceAndPaysForIt) {
  struct Case {
    int money;
    bool confirm;
  };
  for (const Case& c : {Case{699, false}, Case{700, true}}) {
    platform::PrefsStore::SetCurrent(nullptr);
    StoreMoney(c.money);
    Enter();
    tuning->OnBtnPart(1);
    EXPECT_EQ(TextOf(partPriceLbl), "price : 700") << "the locked wheel set tried";
    garage->OnBtnBuyPart();
    EXPECT_EQ(Shown(dialogBuyingPart), c.confirm) << c.money;
    EXPECT_EQ(Shown(dialogNoMoney), !c.confirm) << c.money;
  }
  // Goes on from the last case, with 700 in hand and the dialog open, so the order of the cases
  // matters: 700 - 700 leaves 0.
  garage->PlayerBuyPart();
  EXPECT_EQ(money->GetMoney(), 0);
  EXPECT_EQ(TextOf(moneyTxt), "$ 0");
  EXPECT_TRUE(Shown(partInstalledLbl));
  EXPECT_FALSE(Shown(partBuyBtn));
  EXPECT_EQ(Store().ReadString("LockedParts00"), "110000000");
  garage->OnBtnExit();
  Frame();
  // The first digit is now 1, the index of the bought wheel set, so buying a part also fits it.
  EXPECT_EQ(Store().ReadString("InstalledParts0"), "100000000");
}

// Calls the HUD directly, with no purchase involved. Each call must also hide what the other
// shows, or the price and the installed label would stand together.
TEST_F(GarageControllerTest, ThePartPriceAndTheInstalledLabelTakeTurns) {
  Enter();
  gui->ShowPartPrice("700");
  EXPECT_TRUE(Shown(partPriceLbl));
  EXPECT_TRUE(Shown(partBuyBtn));
  EXPECT_FALSE(Shown(partInstalledLbl));
  EXPECT_EQ(TextOf(partPriceLbl), "price : 700");
  gui->ShowInstalled();
  EXPECT_FALSE(Shown(partPriceLbl));
  EXPECT_FALSE(Shown(partBuyBtn));
  EXPECT_TRUE(Shown(partInstalledLbl));
}

}  // namespace
