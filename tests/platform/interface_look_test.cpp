// What the interface shows beyond plain rectangles: a pivot that a
// rectangle turns and scales about, modal panels, toggles that show their
// state, texts' smallest size and the held look.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/scene_file.h"
#include "platform/ui/ui.h"
#include "support/canvas_fixture.h"
#include "support/scratch_dir.h"

namespace {

using platform::Button;
using platform::Engine;
using platform::GameObject;
using platform::ModalPanel;
using platform::Toggle;
using platform::Vec2;

constexpr double kFrame = 1.0 / 60;
// Where a rectangle placed at {0, 0} has its centre on the screen. The tests give positions as
// offsets from here.
constexpr Vec2 kCentre{640, 360};

::testing::AssertionResult Near(Vec2 seen, Vec2 wanted) {
  // Turning uses float sines and cosines, which give no exact zero at 90 degrees, so a small
  // difference on each axis is let pass.
  if (std::fabs(seen.x - wanted.x) < 1e-3f && std::fabs(seen.y - wanted.y) < 1e-3f)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << seen.x << ", " << seen.y << ") instead of (" << wanted.x << ", "
                                       << wanted.y << ")";
}

struct Look : testing_support::CanvasTest {
  // Clearing the record first and running a frame after the click makes the returned names those
  // of this tap alone.
  std::vector<std::string> TapAt(Vec2 local) {
    clicks.clear();
    engine.ui().Click(kCentre + local);
    engine.Frame(kFrame);
    return clicks;
  }
  // The list is kept in the fixture so that the returned pointer outlives the call. The next call
  // replaces the list, so use a result before calling again. Null means that the object is not
  // drawn.
  const platform::DrawnElement* Drawn(const GameObject& object) {
    drawn_ = engine.ui().DrawList();
    for (const platform::DrawnElement& element : drawn_)
      if (element.object == &object) return &element;
    return nullptr;
  }

 private:
  std::vector<platform::DrawnElement> drawn_;
};

// ---- pivot ---------------------------------------------------------------------

TEST_F(Look, ARectangleScalesAboutItsPivotAndTurnsAboutIt) {
  // A needle 10 x 100 whose hub is its bottom edge's middle, sitting on the dial's centre.
  GameObject* dial = Rect("Dial", {0, 0}, {200, 200});
  GameObject* needle = Rect("Needle", {0, 50}, {10, 100}, dial);
  // The pivot is given in shares of the rectangle, from its lower left: {0.5, 0} is halfway along
  // the bottom edge, at 50 - 100 / 2 = 0 from the dial's centre.
  needle->transform().SetPivot({0.5f, 0});

  ASSERT_TRUE(Drawn(*needle));
  EXPECT_TRUE(Near(Drawn(*needle)->pivot, kCentre)) << "the hub";
  EXPECT_TRUE(Near(Drawn(*needle)->drawnCentre(), kCentre + Vec2{0, 50})) << "unturned, rect gives the centre";

  // About the hub, a quarter turn carries the needle's centre from {0, 50} to {-50, 0} and its tip
  // from {0, 100} to {-100, 0}.
  needle->transform().SetLocalEulerAngles({0, 0, 90});
  EXPECT_TRUE(Near(Drawn(*needle)->drawnCentre(), kCentre + Vec2{-50, 0})) << "turned a quarter left about the hub";
  // The argument is an offset from the unturned rectangle's centre, so {0, 50} is the middle of
  // the top edge, 100 away from the hub.
  EXPECT_TRUE(Near(Drawn(*needle)->Drawn({0, 50}), kCentre + Vec2{-100, 0})) << "its tip";
  EXPECT_TRUE(Near(engine.ui().ScreenRectOf(*needle)->centre, kCentre + Vec2{0, 50})) << "presses find the upright rectangle";

  needle->transform().SetLocalEulerAngles({0, 0, 0});
  // The bottom edge stays on the hub while the height goes from 100 to 50, so the centre comes
  // down from 50 to 25.
  needle->transform().SetLocalScale({1, 0.5f, 1});
  EXPECT_TRUE(Near(engine.ui().ScreenRectOf(*needle)->centre, kCentre + Vec2{0, 25})) << "shrunk towards the hub";
  EXPECT_TRUE(Near(engine.ui().ScreenRectOf(*needle)->size, {10, 50}));

  GameObject* plain = Rect("Plain", {30, 0}, {40, 40});
  plain->transform().SetLocalScale({2, 2, 1});
  EXPECT_TRUE(Near(engine.ui().ScreenRectOf(*plain)->centre, kCentre + Vec2{30, 0})) << "the default pivot is the centre";
}

TEST_F(Look, APivotComesFromTheSceneFileWithItsRectAndStaysInACopy) {
  testing_support::ScratchDir scratch;
  const std::filesystem::path file = scratch.path() / "dial.json";
  // The stream is a temporary that closes at the end of this statement, so the file is fully
  // written before the scene is loaded from it.
  std::ofstream(file) << R"({ "objects": [ { "name": "Dial", "rect": [0, 0, 100, 100],
      "children": [ { "name": "Needle", "rect": [0, 16, 4, 40], "pivot": [0.5, 0.1] } ] } ] })";
  // The builder holds the path by reference, so the scene can be loaded only while this test's
  // locals exist.
  engine.RegisterScene("dial", [&](Engine& e) { platform::BuildSceneFromFile(e, file, "scenes/dial.json"); });
  engine.LoadSceneNow("dial");
  GameObject* needle = engine.FindByPath("/Dial/Needle");
  ASSERT_TRUE(needle);
  EXPECT_TRUE(Near(needle->transform().pivot(), {0.5f, 0.1f}));
  GameObject* copy = engine.Instantiate(*needle, {}, platform::Quat::Identity());
  EXPECT_TRUE(Near(copy->transform().pivot(), {0.5f, 0.1f}));

  // Caught by hand because the wording matters as well as the type: the message must name the
  // file, the object's path and the setting. ADD_FAILURE covers the case where nothing is thrown.
  try {
    platform::CheckSceneText(R"({ "objects": [ { "name": "Loose", "pivot": [0, 0] } ] })", "scenes/bad.json");
    ADD_FAILURE() << "a pivot without a rect loaded";
  } catch (const platform::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("scenes/bad.json: /Loose: pivot: a pivot belongs to an object with a \"rect\""),
              std::string::npos)
        << e.what();
  }
}

// ---- modal panels --------------------------------------------------------------

TEST_F(Look, AModalPanelTakesEveryPressFromWhatIsBelowIt) {
  // What is created later is drawn higher, so Gas lies below the menu and Later above it. The test
  // rests on this order of creation.
  ButtonAt("Gas", {400, -200}, {100, 100});
  GameObject* menu = Rect("Menu", {0, 0}, {300, 300});
  ButtonAt("Resume", {0, 50}, {200, 60}, menu);
  auto* modal = menu->AddComponent<ModalPanel>();
  ButtonAt("Later", {-400, -200}, {100, 100});  // drawn above the panel

  EXPECT_EQ(TapAt({0, 50}), std::vector<std::string>{"Resume"}) << "its own controls answer";
  EXPECT_EQ(TapAt({400, -200}), std::vector<std::string>{}) << "far from the panel, below it: nothing";
  EXPECT_EQ(TapAt({-400, -200}), std::vector<std::string>{"Later"}) << "drawn above it: not under it";
  ASSERT_TRUE(Drawn(*menu));
  // Nothing was set on the panel, so this is its default: a half-opaque backdrop.
  EXPECT_EQ(Drawn(*menu)->backdrop.a, 0.5f);

  modal->SetEnabled(false);
  EXPECT_EQ(TapAt({400, -200}), std::vector<std::string>{"Gas"});
  // Enabled again so that the next tap tests hiding the panel and nothing else.
  modal->SetEnabled(true);
  menu->SetActive(false);
  EXPECT_EQ(TapAt({400, -200}), std::vector<std::string>{"Gas"}) << "a hidden panel takes nothing";
}

TEST_F(Look, AModalPanelHidesWhatItCoversAndBringsBackWhatItHid) {
  GameObject* pause = Rect("Pause", {0, 0}, {300, 300});
  GameObject* title = Rect("Title", {0, 120}, {200, 40}, pause);
  GameObject* resume = Rect("Resume", {0, 50}, {200, 60}, pause);
  GameObject* spare = Rect("Spare", {0, -50}, {200, 60}, pause);
  // Already off before the panel opens, which separates what the panel hides from what is merely
  // in its list.
  spare->SetActive(false);
  GameObject* settings = Rect("Settings", {0, 0}, {260, 260}, pause);
  settings->SetActive(false);
  auto* modal = settings->AddComponent<ModalPanel>();
  modal->covers = {title, resume, spare};

  // No frame is run in this test: the covered objects are hidden and brought back within
  // SetActive.
  settings->SetActive(true);
  EXPECT_FALSE(title->activeSelf());
  EXPECT_FALSE(resume->activeSelf());
  settings->SetActive(false);
  EXPECT_TRUE(title->activeSelf());
  EXPECT_TRUE(resume->activeSelf());
  EXPECT_FALSE(spare->activeSelf()) << "it was hidden before: the panel did not hide it";

  settings->SetActive(true);
  // Only the parent is switched off; settings keeps its own flag, so it opens again with the
  // parent and covers the title once more. activeSelf gives an object's own flag, which is why the
  // title reads as active inside a closed menu.
  pause->SetActive(false);
  EXPECT_TRUE(title->activeSelf()) << "closing the menu below closes the panel too";
  pause->SetActive(true);
  EXPECT_TRUE(settings->activeSelf());
  EXPECT_FALSE(title->activeSelf()) << "the panel still open covers them again";
}

// ---- toggles, texts, the held look ---------------------------------------------

TEST_F(Look, AToggleShowsItsStateHoweverItChanged) {
  GameObject* row = Rect("Damage", {0, 0}, {200, 60});
  GameObject* on = Rect("On", {60, 0}, {60, 30}, row);
  GameObject* off = Rect("Off", {60, 0}, {60, 30}, row);
  auto* toggle = row->AddComponent<Toggle>();
  toggle->graphic = on;
  toggle->offGraphic = off;
  // The toggle starts off, and one frame brings both graphics into line with that.
  engine.Frame(kFrame);
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());

  TapAt({});
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  // This call changes the graphics at once, whereas a direct write to isOn, as below, is checked
  // only after the next frame.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(on->activeSelf());
  toggle->isOn = true;  // as a script's `set` writes it
  engine.Frame(kFrame);
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
}

TEST_F(Look, ATextIsMadeNoSmallerThanItsMinFontSizeWhichDefaultsToItsFontSize) {
  auto* text = Rect("Label", {}, {100, 40})->AddComponent<platform::Text>();
  text->fontSize = 30;
  EXPECT_EQ(text->smallestFontSize(), 30);
  // Once set, the lesser of the two sizes holds: 18 against 30 gives 18, and 40 against 30 gives
  // 30.
  text->minFontSize = 18;
  EXPECT_EQ(text->smallestFontSize(), 18);
  text->minFontSize = 40;
  EXPECT_EQ(text->smallestFontSize(), 30) << "never above its size";
}

TEST_F(Look, APressedControlIsHeldUntilItIsLetGo) {
  GameObject* gas = ButtonAt("Gas", {0, 0}, {100, 100});
  // A bare PointerDown, since the Click in TapAt would also let go.
  engine.ui().PointerDown(0, kCentre);
  engine.Frame(kFrame);
  // Drawn can give null and the next line reads through it, so the test must end here in that
  // case.
  ASSERT_TRUE(Drawn(*gas));
  EXPECT_TRUE(Drawn(*gas)->held);
  EXPECT_TRUE(engine.ui().IsHeld(*gas));
  engine.ui().PointerUp(0, kCentre);
  engine.Frame(kFrame);
  EXPECT_FALSE(Drawn(*gas)->held);
}

}  // namespace
