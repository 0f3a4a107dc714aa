// The interface crossed with a gamepad: the focus over the frontmost panel's
// widgets, moved by the D-pad and the stick, A pressing, B the back key, and
// the pad left alone while something drives with it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/ui/gamepad.h"
#include "platform/ui/input.h"
#include "platform/ui/navigation.h"
#include "platform/ui/ui.h"
#include "support/canvas_fixture.h"

namespace {

using platform::GameObject;
using platform::Vec2;
namespace pad = platform::pad;

constexpr double kFrame = 1.0 / 60;

// Counts the frames in which the back key went down.
class BackReader : public platform::Behaviour {
  KB_COMPONENT_PLAIN(BackReader)
 public:
  int backs = 0;
  void OnFrame() override { backs += engine().input().GetKeyDown(platform::Input::kBackKey) ? 1 : 0; }
};

struct PadMenu : testing_support::CanvasTest {
  GameObject* ButtonAt(const std::string& name, Vec2 centre, GameObject* parent = nullptr) {
    return CanvasTest::ButtonAt(name, centre, {200, 60}, parent);
  }
  // A pad button pressed and let go, a frame each.
  void Press(std::string_view button) {
    engine.input().SetKeyDown(button);
    engine.Frame(kFrame);
    engine.input().SetKeyUp(button);
    engine.Frame(kFrame);
  }
  std::string Focused() {
    const GameObject* focus = engine.navigation().focused();
    return focus ? focus->name() : "";
  }
};

TEST_F(PadMenu, TheFirstPressShowsTheFocusThenTheDPadMovesItAndAPresses) {
  ButtonAt("Play", {0, 100});
  ButtonAt("Garage", {0, 0});
  ButtonAt("Quit", {300, 0});
  engine.Frame(kFrame);
  EXPECT_EQ(Focused(), "");
  Press(pad::kDown);
  EXPECT_EQ(Focused(), "Play");
  Press(pad::kDown);
  EXPECT_EQ(Focused(), "Garage");
  Press(pad::kDown);  // nothing further down: it stays
  EXPECT_EQ(Focused(), "Garage");
  Press(pad::kRight);
  EXPECT_EQ(Focused(), "Quit");
  Press(pad::kA);
  EXPECT_EQ(clicks, std::vector<std::string>{"Quit"});
  // The mouse takes over: the focus hides until the pad is used again.
  engine.ui().Click({10, 10});
  engine.Frame(kFrame);
  EXPECT_EQ(Focused(), "");
}

TEST_F(PadMenu, TheStickMovesOncePerPushAndSlidesAFocusedSlider) {
  GameObject* volume = Rect("Volume", {0, 100}, {300, 30}, nullptr);
  auto* slider = volume->AddComponent<platform::Slider>();
  slider->maxValue = 100;
  slider->value = 50;
  ButtonAt("Back", {0, -100});
  Press(pad::kA);  // shows the focus on the slider, presses nothing
  ASSERT_EQ(Focused(), "Volume");
  Press(pad::kRight);
  EXPECT_FLOAT_EQ(slider->value, 60);
  Press(pad::kLeft);
  Press(pad::kLeft);
  EXPECT_FLOAT_EQ(slider->value, 40);
  engine.input().SetAxis(pad::kLeftY, -0.9f);
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  EXPECT_EQ(Focused(), "Back");
  engine.input().SetAxis(pad::kLeftY, 0.3f);  // back inside half-way: no push
  engine.Frame(kFrame);
  EXPECT_EQ(Focused(), "Back");
  EXPECT_TRUE(clicks.empty());
}

TEST_F(PadMenu, OnlyTheFrontmostPanelsWidgetsAreInReach) {
  ButtonAt("Behind", {0, 0});
  GameObject* panel = Rect("Panel", {0, 0}, {600, 400}, nullptr);
  panel->AddComponent<platform::Image>();
  ButtonAt("Ok", {-150, -100}, panel);
  ButtonAt("Cancel", {150, -100}, panel);
  std::vector<std::string> reach;
  for (GameObject* widget : engine.navigation().InReach()) reach.push_back(widget->name());
  EXPECT_EQ(reach, (std::vector<std::string>{"Ok", "Cancel"}));
  panel->SetActive(false);
  Press(pad::kUp);
  EXPECT_EQ(Focused(), "Behind");
}

TEST_F(PadMenu, BIsTheBackKeyInTheSameFrame) {
  auto* reader = engine.CreateObject("Reader")->AddComponent<BackReader>();
  engine.input().SetKeyDown(pad::kB);
  engine.Frame(kFrame);
  EXPECT_EQ(reader->backs, 1);
  engine.input().SetKeyUp(pad::kB);
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  EXPECT_EQ(reader->backs, 1);
  EXPECT_FALSE(engine.input().GetKey(platform::Input::kBackKey));
}

TEST_F(PadMenu, APadTakenForDrivingMovesNoFocusAndPressesNothing) {
  ButtonAt("Play", {0, 100});
  engine.navigation().TakePad();
  engine.input().SetKeyDown(pad::kA);
  engine.Frame(kFrame);
  EXPECT_FALSE(engine.navigation().active());
  EXPECT_EQ(Focused(), "");
  engine.input().SetKeyUp(pad::kA);
  engine.Frame(kFrame);  // nobody took it in the last frame
  EXPECT_TRUE(engine.navigation().active());
  EXPECT_EQ(Focused(), "Play");  // the pad was used last: the focus shows
  EXPECT_TRUE(clicks.empty());
}

TEST(PadAxes, DeadZonesReadZeroAndTheRestSpreadsOverTheWholeRange) {
  platform::Engine engine;
  platform::Input& input = engine.input();
  struct Case {
    std::string_view axis;
    float value, read;
  };
  const Case cases[] = {
      {pad::kLeftX, 0.1f, 0},         {pad::kLeftX, 0.15f, 0},          {pad::kLeftX, 0.575f, 0.5f},
      {pad::kLeftX, -1, -1},          {pad::kLeftX, 2, 1},              {pad::kLeftTrigger, 0.04f, 0},
      {pad::kRightTrigger, 0.525f, 0.5f}, {pad::kRightTrigger, -0.5f, 0}, {pad::kRightTrigger, 1, 1},
  };
  for (const Case& c : cases) {
    input.SetAxis(c.axis, c.value);
    EXPECT_NEAR(pad::ReadPadAxis(input, c.axis), c.read, 1e-5) << c.axis << " at " << c.value;
  }
  EXPECT_EQ(pad::ReadPadAxis(input, pad::kLeftY), 0);  // never set
}

}  // namespace
