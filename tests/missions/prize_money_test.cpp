/*
 * Checks that collected money packs stay collected, by building mission scenes over a preferences
 * store held in memory. The text under "moneyPack" has one character per pack, in pack order: '1'
 * for a pack still there and '0' for one taken. Loading applies that text to the packs, and
 * driving to a pack pays the prize, hides the pack and saves the changed text. The store must be
 * set before a world is built, because building loads from it.
 */
#include "missions/prize_money.h"

#include <gtest/gtest.h>

#include <optional>

#include "missions_scene.h"
#include "platform/data/prefs_store.h"
#include "platform/core/world.h"

namespace {

using missions_testing::MissionsScene;
using platform::GameObject;
using platform::Vec3;

// A mission scene with packs 20 m apart along z under one PrizeMoney. The
// store is the one the test set up, so a second world is the scene reloaded.
struct PrizeWorld : MissionsScene {
  // The gtest base class declares TestBody pure virtual, so this empty body is what lets a test
  // create a PrizeWorld as an ordinary local object.
  void TestBody() override {}

  void Build(std::vector<bool> sceneActive, int prize = 25) {
    BuildMissionScene();
    prizes = engine.CreateObject("Prizes");
    // The parent stays inactive until its packs exist and prizeAmount is set, so activating it
    // presents the component with a finished scene.
    prizes->SetActive(false);
    for (size_t i = 0; i < sceneActive.size(); ++i) {
      GameObject* pack = Point("Pack" + std::to_string(i), prizes, {0, 0, 20.0f * static_cast<float>(i + 1)});
      pack->SetActive(sceneActive[i]);
      packs.push_back(pack);
    }
    prizeMoney = prizes->AddComponent<game::PrizeMoney>();
    prizeMoney->prizeAmount = prize;
    prizes->SetActive(true);
    Frames(1);
  }
  std::string ActiveFlags() const {
    std::string flags;
    for (GameObject* pack : packs) flags += pack->activeSelf() ? '1' : '0';
    return flags;
  }

  GameObject* prizes = nullptr;
  game::PrizeMoney* prizeMoney = nullptr;
  std::vector<GameObject*> packs;
};

// Returns nullopt when the key is absent, which keeps a first start apart from a stored text that
// is empty.
std::optional<std::string> Stored() {
  auto& store = platform::PrefsStore::Current();
  if (!store.Contains("moneyPack")) return std::nullopt;
  return store.ReadString("moneyPack");
}

TEST(PrizeMoneyLoad, ThePacksFollowTheStoredTextAsFarAsItGoes) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    std::vector<bool> sceneActive;
    const char* active;    // pack flags after loading
    const char* inMemory;  // moneyPack after loading
    const char* storedAfter;
  };
  // With "101" stored and four packs, the first three follow the text and the fourth keeps the
  // state the scene gave it. In memory the text grows to "1011" even if that fourth pack is
  // hidden, but the store keeps "101" because loading does not write the longer text back. Only a
  // first start, with no key, shows every pack and stores the text at once.
  const Case cases[] = {
      {"first start", std::nullopt, {true, true, true}, "111", "111", "111"},
      {"first start, packs the scene hid", std::nullopt, {false, true, false}, "111", "111", "111"},
      {"one collected", "101", {true, true, true}, "101", "101", "101"},
      {"a pack more than the text, shown by the scene", "101", {true, true, true, true}, "1011", "1011", "101"},
      {"a pack more than the text, hidden by the scene", "101", {true, true, true, false}, "1010", "1011", "101"},
      {"a text longer than the packs", "01101", {true, true, true}, "011", "01101", "01101"},
      {"an empty text", "", {true, false}, "10", "11", ""},
  };
  for (const Case& c : cases) {
    platform::PrefsStore::SetCurrent(platform::PrefsStore::InMemory());
    if (c.stored) platform::PrefsStore::Current().WriteString("moneyPack", *c.stored);
    PrizeWorld world;
    world.Build(c.sceneActive);
    EXPECT_EQ(world.ActiveFlags(), c.active) << c.name;
    EXPECT_EQ(world.prizeMoney->moneyPack, c.inMemory) << c.name;
    EXPECT_EQ(Stored(), c.storedAfter) << c.name;
    EXPECT_EQ(world.prizeMoney->pack.size(), c.sceneActive.size()) << c.name;
    EXPECT_EQ(world.prizeMoney->gameCtrl.get(), world.game) << c.name;
  }
}

class PrizeMoneyTest : public ::testing::Test {
 public:
  void SetUp() override { platform::PrefsStore::SetCurrent(platform::PrefsStore::InMemory()); }
};

TEST_F(PrizeMoneyTest, CollectingAPackPaysSavesAndKeepsItGoneAfterAReload) {
  {
    // This scope destroys the first world before the second is built, so the packs and money can
    // carry over only through the store.
    PrizeWorld world;
    world.Build({true, true, true});
    world.DriveTo(world.packs[1]);
    EXPECT_EQ(world.money->money, 25);
    EXPECT_EQ(platform::PrefsStore::Current().ReadInt("money"), 25);
    EXPECT_EQ(Stored(), "101");
    EXPECT_EQ(world.ActiveFlags(), "101");
    EXPECT_EQ(world.TextOn(world.moneyText), "$ 25");
  }
  PrizeWorld reloaded;
  reloaded.Build({true, true, true});
  EXPECT_EQ(reloaded.ActiveFlags(), "101");
  EXPECT_EQ(reloaded.money->money, 25);
  reloaded.DriveTo(reloaded.packs[0]);
  reloaded.DriveTo(reloaded.packs[2]);
  EXPECT_EQ(Stored(), "000");
  // The 25 loaded from the store plus two packs at 25 each.
  EXPECT_EQ(reloaded.money->money, 75);
}

TEST_F(PrizeMoneyTest, TheFirstPickupStoresTheCharactersTheTextWasShortOf) {
  platform::PrefsStore::Current().WriteString("moneyPack", "10");
  PrizeWorld world;
  world.Build({true, true, true, true});
  world.DriveTo(world.packs[3]);
  // Loading fills "10" up to "1011" in memory, and taking the fourth pack then clears index 3.
  EXPECT_EQ(Stored(), "1010");
}

TEST_F(PrizeMoneyTest, ALongerStoredTextKeepsItsExtraCharactersAndNeverReachesPastThePacks) {
  platform::PrefsStore::Current().WriteString("moneyPack", "11111");
  PrizeWorld world;
  world.Build({true, true});
  world.DriveTo(world.packs[0]);
  EXPECT_EQ(Stored(), "01111");
  // A pack the text does not name pays, and changes nothing of the text.
  GameObject* stray = world.Point("Stray", world.prizes, {0, 0, 200});
  world.Frames(1);
  // The stray was created after the load, so it has no character in the text. It still pays,
  // taking the money from 25 to 50.
  world.DriveTo(stray);
  EXPECT_EQ(world.money->money, 50);
  EXPECT_EQ(Stored(), "01111");
  EXPECT_FALSE(stray->activeSelf());
}

TEST_F(PrizeMoneyTest, ACollectedPackTheSceneShowsAgainStillPaysButStaysCollected) {
  PrizeWorld world;
  world.Build({true, true});
  world.DriveTo(world.packs[0]);
  world.Away();
  world.packs[0]->SetActive(true);
  world.MissionsScene::CubeOf(world.packs[0])->Restore();
  world.Seconds(1.1);
  world.DriveTo(world.packs[0]);
  EXPECT_EQ(world.money->money, 50);
  // The second visit pays another 25, but the pack's character is already '0', so the text does
  // not change.
  EXPECT_EQ(Stored(), "01");
  EXPECT_FALSE(world.packs[0]->activeSelf());
}

}  // namespace
