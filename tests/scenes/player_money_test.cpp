/*
 * Checks how the player's balance is kept, shown and restored. A save writes the amount under
 * "money" and a digest of its decimal text under a second key; a load compares the two and falls
 * back to zero when they do not agree. The component reports to whichever displays sit on the same
 * object, so the tests put recording fakes beside it and read back what they were told. The store
 * is filled before the component starts, because loading happens at start-up.
 */
#include <gtest/gtest.h>

#include "platform/services/digest.h"
#include "platform/engine/engine.h"
#include "platform/data/prefs_store.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/behaviour.h"
#include "scenes/player_money.h"
#include "scenes/utilities.h"

namespace {

using game::MoneyDisplay;
using game::PlayerMoney;
using game::Utilities;

// Stands in for a HUD: remembers what it was told to show.
template <MoneyDisplay::Kind K>
class FakeHud : public platform::Behaviour, public MoneyDisplay {
  // Each display kind gives a separate component type, so both fakes can sit on one object and be
  // looked up one by one.
  KB_COMPONENT_PLAIN(FakeHud)
 public:
  // Both overloads append here, so the list holds each message in order, whether it flashed or
  // not.
  std::vector<std::string> shown;
  int flashes = 0;
  Kind moneyDisplayKind() const override { return K; }
  void ShowMoney(const std::string& message) override { shown.push_back(message); }
  void ShowMoney(const std::string& message, platform::Color clr) override {
    shown.push_back(message);
    // Counts the call only for red at half opacity, so a flash in another colour is recorded as
    // text but not as a flash.
    if (clr == platform::Color{1, 0, 0, 0.5f}) ++flashes;
  }
};
using MissionHud = FakeHud<MoneyDisplay::Kind::MissionHud>;
using GarageHud = FakeHud<MoneyDisplay::Kind::GarageHud>;

TEST(Digest, KnownVectorsThroughMd5SumWithAndWithoutTheSalt) {
  struct Case {
    const char* text;
    const char* md5;
  };
  const Case rfc1321[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  platform::GameSettings::Set("moneyDigestSalt", std::string(""));
  for (const Case& c : rfc1321) EXPECT_EQ(Utilities::Md5Sum(c.text), c.md5) << c.text;
  // Drops the salt set above, so the checks below run on the default one. The settings are static,
  // and clearing them also keeps the override out of later tests.
  platform::GameSettings::Clear();
  EXPECT_EQ(Utilities::randomString(), Utilities::kDefaultSalt);
  // With the default in force, the digest has to be that of the text with the salt appended at the
  // end; the same texts are used again to compare the two ways of computing it.
  for (const Case& c : rfc1321)
    EXPECT_EQ(Utilities::Md5Sum(c.text), platform::Md5Hex(std::string(c.text) + std::string(Utilities::kDefaultSalt)));
  EXPECT_EQ(Utilities::moneyVerifyField.size(), 10u);
  EXPECT_EQ(Utilities::kDefaultSalt.size(), 10u);
}

struct Money : ::testing::Test {
  platform::Engine engine;
  // Made from the engine in its initialiser, so it has to be declared after it.
  platform::GameObject* main = engine.CreateObject("Main");

  void SetUp() override {
    platform::PrefsStore::SetCurrent(platform::PrefsStore::InMemory());
    main->SetActive(false);
  }
  platform::PrefsStore& Store() { return platform::PrefsStore::Current(); }
  // Adds the displays and the preface while the object is still off, because the balance is loaded
  // and shown at start-up. Anything a test wants to find in the store must be written before this
  // call.
  PlayerMoney* Start(bool garageToo = false) {
    main->AddComponent<MissionHud>();
    if (garageToo) main->AddComponent<GarageHud>();
    auto* money = main->AddComponent<PlayerMoney>();
    money->preface = "$ ";
    main->SetActive(true);
    engine.Frame(1.0 / 60);
    return money;
  }
  // The digest the component should have saved for an amount, made from the same decimal text,
  // minus sign included.
  std::string DigestOf(int amount) { return Utilities::Md5Sum(std::to_string(amount)); }
};

TEST_F(Money, FirstRunShowsZeroAndWritesNothing) {
  Start();
  // The zero is only displayed; a missing amount is no reason to create either key.
  EXPECT_EQ(main->GetComponent<MissionHud>()->shown, (std::vector<std::string>{"$ 0"}));
  EXPECT_FALSE(Store().Contains("money"));
  EXPECT_FALSE(Store().Contains(Utilities::moneyVerifyField));
}

TEST_F(Money, AddingSavesTheAmountWithItsDigestAndSurvivesALoad) {
  PlayerMoney* money = Start();
  money->AddMoney(150, false);
  EXPECT_EQ(Store().ReadInt("money"), 150);
  EXPECT_EQ(Store().ReadString(Utilities::moneyVerifyField), DigestOf(150));
  EXPECT_EQ(main->GetComponent<MissionHud>()->flashes, 1);
  // Clears the balance in memory alone, so the 150 that returns can only have come from the store.
  money->money = 0;
  money->LoadMoney();
  EXPECT_EQ(money->GetMoney(), 150);
}

TEST_F(Money, MismatchedDigestsResetTheAmount) {
  struct Case {
    const char* what;
    // Prepares the store for the row before the component exists.
    std::function<void(platform::PrefsStore&)> store;
    int expected;
  };
  const Case cases[] = {
      {"tampered amount",
       [this](auto& s) {
         s.WriteInt("money", 99999);
         s.WriteString(Utilities::moneyVerifyField, DigestOf(100));
       },
       0},
      {"upper-case digest",
       [this](auto& s) {
         std::string upper = DigestOf(100);
         // Changes only the letters of the digest, so the row shows that upper and lower case
         // count as different even though the amount is right.
         for (char& c : upper) c = static_cast<char>(std::toupper(c));
         s.WriteInt("money", 100);
         s.WriteString(Utilities::moneyVerifyField, upper);
       },
       0},
      {"amount without digest", [](auto& s) { s.WriteInt("money", 100); }, 0},
      {"matching digest",
       [this](auto& s) {
         s.WriteInt("money", 100);
         s.WriteString(Utilities::moneyVerifyField, DigestOf(100));
       },
       100},
  };
  for (const Case& c : cases) {
    // Each row gets its own store and engine, because loading a mismatched amount writes to the
    // store and would spill into the next row.
    platform::PrefsStore::SetCurrent(platform::PrefsStore::InMemory());
    c.store(Store());
    platform::Engine local;
    auto* o = local.CreateObject("M");
    // No display sits on this object, so the rows also show that loading works without one.
    auto* money = o->AddComponent<PlayerMoney>();
    local.Frame(1.0 / 60);
    EXPECT_EQ(money->GetMoney(), c.expected) << c.what;
    // The result is written back with a digest to match. For 99999 stored with the digest of 100,
    // the store ends up holding 0 and the digest of 0, which agree at the next load.
    EXPECT_EQ(Store().ReadInt("money"), c.expected) << c.what;
    EXPECT_EQ(Store().ReadString(Utilities::moneyVerifyField), DigestOf(c.expected)) << c.what;
  }
}

TEST_F(Money, DigestWithoutAmountIsLeftAloneUntilTheNextSave) {
  Store().WriteString(Utilities::moneyVerifyField, "stale");
  PlayerMoney* money = Start();
  EXPECT_EQ(money->GetMoney(), 0);
  EXPECT_EQ(Store().ReadString(Utilities::moneyVerifyField), "stale");
  EXPECT_FALSE(Store().Contains("money"));
  // The first save replaces the stale digest along with the amount, so the pair agrees from here
  // on.
  money->AddMoney(5, false);
  EXPECT_EQ(Store().ReadString(Utilities::moneyVerifyField), DigestOf(5));
}

TEST_F(Money, NegativeBalancesAreKeptAndBothHudsFlashButLoadShowsTheMissionHudOnly) {
  PlayerMoney* money = Start(/*garageToo=*/true);
  money->AddMoney(-250, false);
  EXPECT_EQ(money->GetMoney(), -250);
  EXPECT_EQ(Store().ReadString(Utilities::moneyVerifyField), DigestOf(-250));
  auto* mission = main->GetComponent<MissionHud>();
  auto* garage = main->GetComponent<GarageHud>();
  // The mission display has the "$ 0" from the load and then the change. The garage display starts
  // with the change, as loading does not report to it.
  EXPECT_EQ(mission->shown, (std::vector<std::string>{"$ 0", "$ -250"}));
  EXPECT_EQ(garage->shown, (std::vector<std::string>{"$ -250"}));
  EXPECT_EQ(garage->flashes, 1);
}

}  // namespace
