/*
 * Checks the splash logo, the record of the last version that ran and the shared texts. The logo
 * brightens from black, holds, then turns transparent and hands over to the next scene, and the
 * tests follow it by counting frames and comparing exact colours. The version tests run one frame
 * over a prepared store, and the text test reads fields by name without an engine.
 */
#include <gtest/gtest.h>

#include <optional>

#include "menu/menu_types.h"
#include "menu/patches.h"
#include "menu/screen_fader1.h"
#include "menu/strings.h"
#include "menu_fixture.h"
#include "platform/services/service_fields.h"
#include "platform/core/world.h"

namespace {

using game::ScreenFader1;
using menu_testing::MenuTest;
using platform::Color;
using platform::GameObject;

class Splash : public MenuTest {
 protected:
  Splash() { Scenes({"menu"}); }

  ScreenFader1* AddLogo(const std::string& nextLevel = "menu") {
    logo = Widget("Logo");
    image = logo->AddComponent<platform::Image>();
    auto* fader = logo->AddComponent<ScreenFader1>();
    fader->nextLevelName = nextLevel;
    logo->SetActive(true);
    return fader;
  }
  // Frames until the logo starts to hide; how many it took.
  int FramesUntilHidden(ScreenFader1* fader) {
    int frames = 0;
    // The limit of 1000 frames ends the loop if the logo never hides. up turns false one frame
    // before the colour changes, so callers still see the logo in full.
    while (fader->up && frames < 1000) {
      Frame();
      ++frames;
    }
    return frames;
  }
  static Color Grey(int channel, int alpha = 255) {
    const float c = static_cast<float>(channel) / 255;
    return {c, c, c, static_cast<float>(alpha) / 255};
  }

  GameObject* logo = nullptr;
  platform::Image* image = nullptr;
};

TEST_F(Splash, TheLogoBrightensFromBlackDuringTheGamesFirstTwoThirdsOfASecond) {
  ScreenFader1* fader = AddLogo();
  EXPECT_EQ(image->color, Grey(0)) << "opaque black when created";
  // Each step moves t = 1.5 x the time since the start of the way, cut to a
  // whole channel; near the top the cut holds it at 254 until t reaches 1.
  struct Step {
    int frame;
    int channel;
  };
  // Each frame moves the channel from its present value towards 255 by the share t and cuts the
  // result. Frame 1: t = 0.025, 255 x 0.025 = 6.4, so 6. Frame 2: t = 0.05, 6 + 249 x 0.05 =
  // 18.45, so 18. At frame 39 t is 0.975 and 254.975 is cut to 254; at frame 40 t reaches 1.
  const Step steps[] = {{1, 6}, {2, 18}, {3, 35}, {4, 57}, {10, 197}, {20, 254}, {39, 254}, {40, 255}, {60, 255}};
  int frame = 0;
  for (const Step& step : steps) {
    Frames(step.frame - frame);
    frame = step.frame;
    EXPECT_EQ(image->color, Grey(step.channel)) << "frame " << frame;
  }
  EXPECT_TRUE(fader->up);
  EXPECT_EQ(engine.sceneName(), "");
}

TEST_F(Splash, ASplashShownLaterBrightensInOneFrame) {
  // t counts from the start of the game, not from the logo's creation: 1.5 x 0.68 is already above
  // 1, so the first step goes all the way to white.
  Frames(41);  // 0.68 s of the game gone
  AddLogo();
  EXPECT_EQ(image->color, Grey(0));
  Frame();
  EXPECT_EQ(image->color, Grey(255));
}

TEST_F(Splash, AfterFiveSecondsTheLogoTurnsTransparentAndTheNextSceneLoadsInThatFrame) {
  ScreenFader1* fader = AddLogo();
  const int shown = FramesUntilHidden(fader);
  EXPECT_NEAR(shown, 300, 1) << "5 s at 60 frames a second";
  EXPECT_EQ(image->color, Grey(255)) << "still shown in the frame it was told to hide";
  EXPECT_EQ(engine.sceneName(), "");
  Frame();
  EXPECT_EQ(engine.sceneName(), "menu");
}

TEST_F(Splash, AnEmptyNextLevelHidesTheLogoAndStays) {
  ScreenFader1* fader = AddLogo("");
  FramesUntilHidden(fader);
  Frames(10);
  EXPECT_EQ(image->color, Grey(255, 0)) << "transparent white";
  EXPECT_EQ(engine.sceneName(), "");
  EXPECT_EQ(engine.FindByPath("/Canvas/Logo"), logo);
}

TEST_F(Splash, TheHoldCountsScaledTime) {
  ScreenFader1* fader = AddLogo();
  engine.time().SetTimeScale(menu_testing::kFrozen);
  // 600 frames are 10 s of real time, twice the hold, but only about 1e-8 s of scaled time.
  Frames(600);
  EXPECT_TRUE(fader->up) << "a frozen game holds the logo";
}

using VersionRecord = MenuTest;

TEST_F(VersionRecord, KeepsTheCodeThatRanLast) {
  struct Case {
    std::optional<int> stored;
    int newVersionCode;
    int old;
  };
  // The old code is what the store held, or 0 with nothing there. The new one then replaces it,
  // even 12 over a stored 30.
  for (const Case& c : {Case{std::nullopt, 12, 0}, Case{9, 12, 9}, Case{30, 12, 30}}) {
    platform::PrefsStore::SetCurrent(platform::PrefsStore::InMemory());
    if (c.stored) Store().WriteInt("VersionCode", *c.stored);
    GameObject* first = Inactive("First");
    auto* patches = first->AddComponent<game::Patches>();
    patches->newVersionCode = c.newVersionCode;
    first->SetActive(true);
    EXPECT_EQ(patches->oldVersionCode, 0) << "read on the first frame";
    Frame();
    EXPECT_EQ(patches->oldVersionCode, c.old);
    EXPECT_EQ(Store().ReadInt("VersionCode", -1), c.newVersionCode) << "lower than the stored code or not";
  }
}

TEST(SharedTexts, AreReadableAsAService) {
  // ReadServiceField looks Strings up by name, so the menu types are registered first.
  game::RegisterMenuTypes();
  struct Case {
    const char* name;
    const char* text;
  };
  for (const Case& c : {Case{"playerWin", "YOU WIN"}, Case{"playerLose", "YOU LOSE"}, Case{"go", "GO"},
                        Case{"timeIsOut", "Ended"}}) {
    const std::optional<platform::Value> read = platform::ReadServiceField("Strings", c.name);
    ASSERT_TRUE(read) << c.name;
    EXPECT_EQ(read->AsString(), c.text);
  }
  EXPECT_EQ(game::Strings::playerWin, "YOU WIN");
  bool known = false;
  // A name without a field gives no value, yet known comes back true, so an empty result alone
  // does not mean that the service is missing.
  EXPECT_FALSE(platform::ReadServiceField("Strings", "youWin", &known));
  EXPECT_TRUE(known);
}

}  // namespace
