/*
 * Drives the interface with simulated pointers and checks layout, draw order, routing of presses,
 * the widgets and the wiring of their listeners. The fixture builds a canvas; tests hang
 * rectangles, buttons and probes under it, send pointer events in screen coordinates and run a
 * frame before reading the results. Buttons from ButtonAt write their names into the shared clicks
 * list, while Switchboard and PointerProbe keep lists of their own, so the order of calls can be
 * compared as plain strings. The last tests load listeners from text and copy them with a
 * template.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/ui.h"
#include "platform/engine/behaviour.h"

using platform::Button;
using platform::Canvas;
using platform::Component;
using platform::Engine;
using platform::GameObject;
using platform::GroupOpacity;
using platform::Image;
using platform::PointerEventData;
using platform::PointerRelay;
using platform::Slider;
using platform::Toggle;
using platform::Vec2;
using Calls = std::vector<std::string>;

namespace platform {
// Lets gtest print a Vec2 readably when a comparison fails. It must stand in the type's own
// namespace, where argument-dependent lookup finds it.
void PrintTo(Vec2 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace platform

namespace {

constexpr double kFrame = 1.0 / 60;
// Half of the 1280 by 720 screen that the layout test expects. Adding it turns an offset from the
// canvas centre into a screen position.
constexpr Vec2 kScreenCentre{640, 360};

// Operations for scene-wired listeners to call.
class Switchboard : public platform::Behaviour {
  KB_COMPONENT(Switchboard)
 public:
  // Each operation below adds one entry with the argument it received, so a test sees both the
  // order of the calls and the values passed.
  Calls calls;
  void Ring() { calls.push_back("Ring"); }
  void SetFlag(bool on) { calls.push_back(on ? "SetFlag true" : "SetFlag false"); }
  void Dial(int n) { calls.push_back("Dial " + std::to_string(n)); }
  void Say(std::string s) { calls.push_back("Say " + s); }
};

// The strings are the operation names that listeners use, in Wire and in the written form
// "/Board#Switchboard.Ring". The four cover no argument, a bool, an int and a string.
void Switchboard::Describe(platform::TypeBuilder<Switchboard>& t) {
  t.Message("Ring", &Switchboard::Ring);
  t.Message("SetFlag", &Switchboard::SetFlag);
  t.Message("Dial", &Switchboard::Dial);
  t.Message("Say", &Switchboard::Say);
}

// A game-side touch control: writes down every pointer call it gets.
class PointerProbe : public platform::Behaviour, public platform::PointerHandler {
  KB_COMPONENT_PLAIN(PointerProbe)
 public:
  Calls calls;
  void OnPointerDown(PointerEventData&) override { calls.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { calls.push_back("up"); }
  void OnDrag(PointerEventData&) override { calls.push_back("drag"); }
  void OnEndDrag(PointerEventData&) override { calls.push_back("end drag"); }
  void OnPointerClick(PointerEventData&) override { calls.push_back("click"); }
};

// Leaves the listener without an argument of its own, so an event that passes a value, such as a
// toggle's, hands that value on.
platform::PersistentListener Wire(Component& target, std::string operation) {
  platform::PersistentListener listener;
  listener.target = &target;
  listener.operation = std::move(operation);
  return listener;
}

// Fixes the argument: the listener passes this value whatever the event itself carries.
platform::PersistentListener Wire(Component& target, std::string operation, platform::Value argument) {
  platform::PersistentListener listener = Wire(target, std::move(operation));
  listener.argument = std::move(argument);
  // Must be set together with the argument, as this flag is what tells a fixed argument from none.
  listener.hasArgument = true;
  return listener;
}

struct Screen : ::testing::Test {
  Engine engine;
  GameObject* canvas = nullptr;
  Calls clicks;

  void SetUp() override {
    platform::Log::SetEcho(false);
    canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }

  // The centre is relative to the parent's centre, not to the screen. Without a parent the
  // rectangle hangs on the canvas.
  GameObject* Rect(const std::string& name, Vec2 centre, Vec2 size, GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject(name, parent ? parent : canvas);
    o->transform().SetRect(centre, size);
    return o;
  }

  // A button whose clicks are written into `clicks` under its name.
  Button* ButtonAt(const std::string& name, Vec2 centre, Vec2 size, GameObject* parent = nullptr) {
    auto* button = Rect(name, centre, size, parent)->AddComponent<Button>();
    // The name is copied into the listener, since the parameter is a reference that may be gone by
    // the time of a click.
    button->onClick.AddListener([this, name] { clicks.push_back(name); });
    return button;
  }

  // Taps at an offset from the screen centre and returns the names of the fixture's buttons that
  // were clicked, in order. Clearing first keeps earlier taps out of the result, and the list is
  // returned by value, so a later tap does not change it.
  Calls TapAt(Vec2 local) {
    clicks.clear();
    engine.ui().Click(kScreenCentre + local);
    engine.Frame(kFrame);
    return clicks;
  }
};

// ---- layout ------------------------------------------------------------------

TEST_F(Screen, RectanglesFollowParentCentresAndScales) {
  GameObject* panel = Rect("Panel", {100, 50}, {400, 200});
  panel->transform().SetLocalScale({2, 2, 1});
  GameObject* icon = Rect("Icon", {10, -10}, {20, 30}, panel);
  icon->transform().SetLocalScale({0.5f, 1, 1});
  GameObject* loose = engine.CreateObject("NotOnTheInterface");
  loose->transform().SetRect({1, 1}, {1, 1});

  platform::Interface& ui = engine.ui();
  EXPECT_EQ(ui.ScreenRectOf(*canvas)->centre, kScreenCentre);
  EXPECT_EQ(ui.ScreenRectOf(*canvas)->size, (Vec2{1280, 720}));
  // (640, 360) + (100, 50). The panel's own scale doubles its size but does not move its centre.
  EXPECT_EQ(ui.ScreenRectOf(*panel)->centre, (Vec2{740, 410}));
  EXPECT_EQ(ui.ScreenRectOf(*panel)->size, (Vec2{800, 400}));
  // The icon's offset (10, -10) is doubled by the panel's scale, so it lies (20, -20) from the
  // panel's centre.
  EXPECT_EQ(ui.ScreenRectOf(*icon)->centre, (Vec2{760, 390}));
  // Scales multiply down the tree: the width is 20 * 2 * 0.5 = 20 and the height 30 * 2 * 1 = 60.
  EXPECT_EQ(ui.ScreenRectOf(*icon)->size, (Vec2{20, 60}));
  // A rectangle with no canvas above it is not on the interface. The first query answers with an
  // empty optional, the second throws.
  EXPECT_FALSE(ui.ScreenRectOf(*loose));
  EXPECT_THROW(ui.ScreenCentreOf(*loose), std::invalid_argument);
}

TEST_F(Screen, DrawListPutsParentsBelowChildrenAndLaterSiblingsAbove) {
  GameObject* a = Rect("A", {}, {10, 10});
  Rect("A1", {}, {10, 10}, a);
  Rect("B", {}, {10, 10});
  engine.CreateObject("Hidden", a)->SetActive(false);
  Calls order;
  for (const auto& element : engine.ui().DrawList()) order.push_back(element.object->name());
  // Depth first: a parent, then all that hangs under it, then its next sibling. Later entries lie
  // on top, and the inactive child is left out.
  EXPECT_EQ(order, (Calls{"Canvas", "A", "A1", "B"}));
}

TEST_F(Screen, GroupOpacityMultipliesDownwardsAndDoesNotBlock) {
  GameObject* panel = Rect("Panel", {}, {400, 400});
  panel->AddComponent<GroupOpacity>()->alpha = 0.5f;
  GameObject* inner = Rect("Inner", {}, {200, 200}, panel);
  inner->AddComponent<GroupOpacity>()->alpha = 0.5f;
  // A second group on the same object, switched off. If it counted, its zero would wipe out the
  // product checked below.
  auto* off = inner->AddComponent<GroupOpacity>();
  off->alpha = 0;
  off->SetEnabled(false);
  Button* button = ButtonAt("Button", {}, {100, 100}, inner);
  // Full transparency does not take a button out of reach: the tap below still arrives.
  button->gameObject().AddComponent<GroupOpacity>()->alpha = 0;

  EXPECT_FLOAT_EQ(platform::EffectiveAlpha(*inner), 0.25f);
  EXPECT_FLOAT_EQ(platform::EffectiveAlpha(*canvas), 1);
  EXPECT_EQ(TapAt({}), (Calls{"Button"}));
}

// ---- routing -------------------------------------------------------------------

TEST_F(Screen, LaterSiblingGetsThePressUntilReordered) {
  // First covers x from -100 to 100 and Second from -50 to 150, so both lie under 0 and First
  // alone under -90.
  Button* first = ButtonAt("First", {}, {200, 100});
  ButtonAt("Second", {50, 0}, {200, 100});
  EXPECT_EQ(TapAt({0, 0}), (Calls{"Second"}));
  EXPECT_EQ(TapAt({-90, 0}), (Calls{"First"}));  // only the first is there

  // Sibling order decides who is on top: last is uppermost and index 0 is at the bottom.
  first->transform().SetAsLastSibling();
  EXPECT_EQ(TapAt({0, 0}), (Calls{"First"}));
  first->transform().SetSiblingIndex(0);
  EXPECT_EQ(TapAt({0, 0}), (Calls{"Second"}));
}

TEST_F(Screen, ChildIsAboveItsParent) {
  Button* parent = ButtonAt("Parent", {}, {400, 400});
  ButtonAt("Child", {100, 100}, {50, 50}, &parent->gameObject());
  EXPECT_EQ(TapAt({100, 100}), (Calls{"Child"}));
  EXPECT_EQ(TapAt({-100, -100}), (Calls{"Parent"}));
}

TEST_F(Screen, ButtonThatDoesNotRespondIsPassedThrough) {
  const struct {
    const char* name;
    // The lambdas below capture nothing, so they convert to plain function pointers.
    void (*silence)(Button&);
  } cases[] = {
      {"object switched off", [](Button& b) { b.gameObject().SetActive(false); }},
      {"parent switched off", [](Button& b) { b.gameObject().parent()->SetActive(false); }},
      {"not interactable", [](Button& b) { b.interactable = false; }},
      {"component disabled", [](Button& b) { b.SetEnabled(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* layer = Rect(c.name, {}, {1280, 720});
    ButtonAt("Below", {}, {200, 200}, layer);
    Button* above = ButtonAt("Above", {}, {200, 200}, layer);
    // Proves that the upper button takes the tap before it is silenced; without that, the second
    // tap would show nothing.
    ASSERT_EQ(TapAt({}), (Calls{"Above"}));
    // Gives the upper button a parent of its own. Switching that parent off silences it alone,
    // while "Below" hangs directly on the layer and stays active.
    GameObject* holder = engine.CreateObject("holder", layer);
    above->transform().SetParent(&holder->transform(), false);
    c.silence(*above);
    EXPECT_EQ(TapAt({}), (Calls{"Below"}));
    // Retires the widgets of this case so that the next one taps its own.
    layer->SetActive(false);
  }
}

TEST_F(Screen, BlockingImageStopsPressesButAButtonsOwnIconDoesNot) {
  ButtonAt("Play", {}, {200, 100});
  Button* settings = ButtonAt("Settings", {300, 0}, {200, 100});
  settings->gameObject().AddComponent<Image>();
  // The icon is a child lying above the button and its image can take a press, but the press goes
  // up to the button it belongs to.
  Rect("Icon", {}, {50, 50}, &settings->gameObject())->AddComponent<Image>();
  // Covers 150 units each way, which hides "Play" completely but ends before "Settings", whose
  // left edge is at 200. It has no button above it, so a press on it ends there.
  auto* panel = Rect("Panel", {}, {300, 300})->AddComponent<Image>();

  EXPECT_EQ(TapAt({}), Calls{});
  EXPECT_EQ(TapAt({300, 0}), (Calls{"Settings"}));  // on the icon, outside the panel

  // Either switch opens the way again: an image that is no raycast target, or one whose component
  // is disabled.
  panel->raycastTarget = false;
  EXPECT_EQ(TapAt({}), (Calls{"Play"}));
  panel->raycastTarget = true;
  panel->SetEnabled(false);
  EXPECT_EQ(TapAt({}), (Calls{"Play"}));
}

TEST_F(Screen, ClickNeedsTheReleaseOverThePressedWidget) {
  auto* probe = Rect("Pedal", {-200, 0}, {100, 100})->AddComponent<PointerProbe>();
  ButtonAt("Other", {200, 0}, {100, 100});
  platform::Interface& ui = engine.ui();

  ui.PointerDown(1, kScreenCentre + Vec2{-200, 0});
  // Released over "Other" without a move in between: the pedal still hears of the new position as
  // a drag. It gets no click because the release is elsewhere, and "Other" gets none because the
  // press did not start there.
  ui.PointerUp(1, kScreenCentre + Vec2{200, 0});
  engine.Frame(kFrame);
  EXPECT_EQ(probe->calls, (Calls{"down", "drag", "end drag", "up"}));
  EXPECT_EQ(clicks, Calls{});

  probe->calls.clear();
  ui.PointerDown(1, kScreenCentre + Vec2{-200, 0});
  ui.PointerMove(1, kScreenCentre + Vec2{0, 0});
  // Back inside the pedal, whose x runs from -250 to -150. Leaving it on the way does not cancel
  // the click, and neither does having dragged.
  ui.PointerUp(1, kScreenCentre + Vec2{-210, 5});
  engine.Frame(kFrame);
  EXPECT_EQ(probe->calls, (Calls{"down", "drag", "drag", "end drag", "up", "click"}));

  probe->calls.clear();
  // Released exactly where it was pressed: no drag is reported, and so no end of one.
  ui.PointerDown(1, kScreenCentre + Vec2{-200, 0});
  engine.Frame(kFrame);
  EXPECT_TRUE(ui.IsPressing(1));
  ui.PointerUp(1, kScreenCentre + Vec2{-200, 0});
  engine.Frame(kFrame);
  EXPECT_EQ(probe->calls, (Calls{"down", "up", "click"}));
  EXPECT_FALSE(ui.IsPressing(1));
}

TEST_F(Screen, TwoPointersPressTwoControlsAtOnce) {
  auto* wheel = Rect("Wheel", {-400, 0}, {200, 200})->AddComponent<PointerProbe>();
  auto* pedal = Rect("Pedal", {400, 0}, {200, 200})->AddComponent<PointerProbe>();
  platform::Interface& ui = engine.ui();
  // Each pointer id keeps its own press, so the interleaved events must reach the control that its
  // pointer went down on. Pointer 0 is still held at the end, which is why the wheel hears no
  // "up".
  ui.PointerDown(0, kScreenCentre + Vec2{-400, 0});
  ui.PointerDown(1, kScreenCentre + Vec2{400, 0});
  ui.PointerMove(0, kScreenCentre + Vec2{-380, 0});
  ui.PointerUp(1, kScreenCentre + Vec2{400, 0});
  engine.Frame(kFrame);
  EXPECT_EQ(wheel->calls, (Calls{"down", "drag"}));
  EXPECT_EQ(pedal->calls, (Calls{"down", "up", "click"}));
}

TEST_F(Screen, DragDeltasReachAPointerRelayWithTheEndOfTheDrag) {
  auto* relay = Rect("Steer", {}, {600, 300})->AddComponent<PointerRelay>();
  Calls seen;
  // Makes a handler that writes down its label, the position, the delta and whether the event was
  // already used. The list is captured by reference, the label by value.
  auto note = [&seen](const char* what) {
    return [&seen, what](PointerEventData& e) {
      seen.push_back(std::string(what) + " at " + std::to_string(int(e.position.x)) + "," +
                     std::to_string(int(e.position.y)) + " delta " + std::to_string(int(e.delta.x)) + "," +
                     std::to_string(int(e.delta.y)) + (e.used ? " used" : ""));
    };
  };
  // Runs before the note added next, which therefore sees the event as used and is still called.
  // The mark belongs to this event alone: the drag entries below lack it.
  relay->AddDownHandler([](PointerEventData& e) { e.Use(); });
  relay->AddDownHandler(note("down"));
  relay->AddDragHandler(note("drag"));
  relay->AddEndDragHandler(note("end"));

  platform::Interface& ui = engine.ui();
  ui.PointerDown(3, {600, 350});
  engine.Frame(kFrame);
  ui.PointerMove(3, {610, 350});
  ui.PointerMove(3, {610, 350});  // no movement, no drag
  engine.Frame(kFrame);
  // The delta is taken from the last position, not from the press: (605, 362) - (610, 350) = (-5,
  // 12).
  ui.PointerMove(3, {605, 362});
  // The release adds no movement, so there is no further drag and the end reports a delta of zero.
  ui.PointerUp(3, {605, 362});
  engine.Frame(kFrame);
  EXPECT_EQ(seen, (Calls{"down at 600,350 delta 0,0 used", "drag at 610,350 delta 10,0",
                         "drag at 605,362 delta -5,12", "end at 605,362 delta 0,0"}));

  seen.clear();
  ui.Click({600, 350}, 3);
  engine.Frame(kFrame);
  EXPECT_EQ(seen, (Calls{"down at 600,350 delta 0,0 used"}));  // no drag, no end of drag
}

// ---- widgets -------------------------------------------------------------------

TEST_F(Screen, SceneListenersRunFirstAndSurviveRemoveAll) {
  auto* board = engine.CreateObject("Board")->AddComponent<Switchboard>();
  Button* button = ButtonAt("Go", {}, {100, 100});
  // The two kinds of listener are kept apart: these stand for what a scene file wires up, while
  // AddListener adds those that come from code.
  button->onClick.persistent = {Wire(*board, "Ring"), Wire(*board, "Dial", 7)};
  const auto removable = button->onClick.AddListener([board] { board->calls.push_back("code"); });

  // "Go" comes from the listener that ButtonAt added, which is itself one from code.
  EXPECT_EQ(TapAt({}), (Calls{"Go"}));
  EXPECT_EQ(board->calls, (Calls{"Ring", "Dial 7", "code"}));

  board->calls.clear();
  EXPECT_TRUE(button->onClick.RemoveListener(removable));
  // A second removal with the same id finds nothing and says so.
  EXPECT_FALSE(button->onClick.RemoveListener(removable));
  button->onClick.Invoke();
  EXPECT_EQ(board->calls, (Calls{"Ring", "Dial 7"}));

  board->calls.clear();
  button->onClick.AddListener([board] { board->calls.push_back("again"); });
  button->onClick.RemoveAllListeners();
  // The fixture's own listener went with the others, so no name is written although the click took
  // place; the board's entries below prove that it did.
  EXPECT_EQ(TapAt({}), Calls{});
  EXPECT_EQ(board->calls, (Calls{"Ring", "Dial 7"}));
}

TEST_F(Screen, ListenerRemovedDuringAClickIsNotCalledByIt) {
  Button* button = ButtonAt("Go", {}, {100, 100});
  Calls calls;
  // Declared before the first listener, which reads it by reference: the real id is known only
  // after the second one has been added.
  platform::ListenerId second = 0;
  button->onClick.AddListener([&] {
    calls.push_back("first");
    // Changes the list while it is being called. The removed listener must be skipped in this
    // round, and the added one has to wait for the next.
    button->onClick.RemoveListener(second);
    button->onClick.AddListener([&] { calls.push_back("added"); });
  });
  second = button->onClick.AddListener([&] { calls.push_back("second"); });
  button->onClick.Invoke();
  EXPECT_EQ(calls, (Calls{"first"}));
}

TEST_F(Screen, ListenerOnADestroyedTargetIsSkipped) {
  auto* board = engine.CreateObject("Board")->AddComponent<Switchboard>();
  Button* button = ButtonAt("Go", {}, {100, 100});
  button->onClick.persistent = {Wire(*board, "Ring")};
  // The listener still names the destroyed board. The click must pass over it and go on to the
  // listeners that remain.
  engine.Destroy(&board->gameObject());
  engine.Frame(kFrame);
  EXPECT_EQ(TapAt({}), (Calls{"Go"}));
}

TEST_F(Screen, ToggleFlipsAndPassesItsValue) {
  auto* board = engine.CreateObject("Board")->AddComponent<Switchboard>();
  auto* toggle = Rect("Sound", {}, {100, 100})->AddComponent<Toggle>();
  // SetFlag has no argument and receives the toggle's new value. Say has a fixed one and repeats
  // it on both taps.
  toggle->onValueChanged.persistent = {Wire(*board, "SetFlag"), Wire(*board, "Say", "fixed")};
  toggle->onValueChanged.AddListener([board](bool on) { board->calls.push_back(on ? "code on" : "code off"); });

  TapAt({});
  EXPECT_TRUE(toggle->isOn);
  TapAt({});
  EXPECT_FALSE(toggle->isOn);
  EXPECT_EQ(board->calls, (Calls{"SetFlag true", "Say fixed", "code on", "SetFlag false", "Say fixed", "code off"}));

  board->calls.clear();
  // Setting the value it already has must not call the listeners; otherwise code that mirrors the
  // state back could set off needless calls.
  toggle->SetIsOn(false);  // no change, no call
  toggle->interactable = false;
  TapAt({});
  EXPECT_FALSE(toggle->isOn);
  EXPECT_EQ(board->calls, Calls{});
}

TEST_F(Screen, SliderFollowsThePointerAcrossItsWidth) {
  auto* slider = Rect("Volume", {}, {400, 40})->AddComponent<Slider>();
  slider->minValue = 10;
  slider->maxValue = 20;
  slider->value = 10;
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&heard](float v) { heard.push_back(v); });
  platform::Interface& ui = engine.ui();
  // The slider runs from -200 to 200, so -100 is a quarter of the way: 10 + 0.25 * (20 - 10) =
  // 12.5.
  ui.PointerDown(0, kScreenCentre + Vec2{-100, 0});
  ui.PointerMove(0, kScreenCentre + Vec2{500, 0});  // past the right edge
  ui.PointerUp(0, kScreenCentre + Vec2{500, 0});
  engine.Frame(kFrame);
  // The move past the edge is held at the maximum of 20. The release at the same spot changes
  // nothing and adds no third entry.
  EXPECT_EQ(heard, (std::vector<float>{12.5f, 20}));
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
}

TEST_F(Screen, HitTestTellsWhetherAPressReachesAnObject) {
  Button* play = ButtonAt("Play", {}, {200, 100});
  GameObject* cover = Rect("Cover", {150, 0}, {200, 200});
  // The cover already lies over part of the button, but without an image it does not stop a press.
  EXPECT_TRUE(engine.ui().HitTest(play->gameObject()));
  cover->AddComponent<Image>();
  // The cover spans x from 50 to 250 and the button from -100 to 100, so -60 is free and 60 is
  // covered.
  EXPECT_TRUE(engine.ui().HitTest(play->gameObject(), kScreenCentre + Vec2{-60, 0}));
  EXPECT_FALSE(engine.ui().HitTest(play->gameObject(), kScreenCentre + Vec2{60, 0}));
  // Nothing that responds is reached there: the image stops the press and has no handler of its
  // own.
  EXPECT_EQ(engine.ui().ObjectAt(kScreenCentre + Vec2{60, 0}), nullptr);
}

// ---- listeners from scene files ----------------------------------------------

// Resolves "/Path#Type" in the engine; failures throw.
class FakeLoadContext : public platform::SceneLoadContext {
 public:
  explicit FakeLoadContext(Engine& engine) : engine_(engine) {}
  // Must not return, since the resolvers below go on to use the pointer they have just checked.
  [[noreturn]] void Fail(const std::string& problem) override { throw std::runtime_error(problem); }
  // Keys would say where in a file a problem lies; here they are dropped, as the tests look at the
  // problem text alone.
  void PushKey(const std::string&) override {}
  void PopKey() override {}
  GameObject* ResolveObject(const std::string& reference) override {
    GameObject* o = engine_.FindByPath(reference);
    if (!o) Fail("no object " + reference);
    return o;
  }
  Component* ResolveComponent(const std::string& reference, const std::string&,
                              const std::function<bool(Component&)>&) override {
    // "/Board#Switchboard" splits into the path "/Board" and the type "Switchboard". The other two
    // arguments, unnamed above, are ignored.
    const size_t hash = reference.find('#');
    Component* c = ResolveObject(reference.substr(0, hash))->FindComponent(reference.substr(hash + 1));
    if (!c) Fail("no component " + reference);
    return c;
  }
  platform::World& world() override { return engine_; }

 private:
  Engine& engine_;
};

TEST_F(Screen, SceneListenersLoadFromTheirWrittenForm) {
  auto* board = engine.CreateObject("Board")->AddComponent<Switchboard>();
  FakeLoadContext ctx(engine);
  using Codec = platform::FieldCodec<platform::PressEvent>;
  platform::PressEvent event;
  // The written arguments cover blanks around a number, a quoted string with a space, a bare word
  // and a bool. The calls checked below show the blanks and quotes removed.
  Codec::Load(event,
              nlohmann::json::array({"/Board#Switchboard.Ring", "/Board#Switchboard.Dial( 12 )",
                                     "/Board#Switchboard.Say(\"hi there\")", "/Board#Switchboard.Say(plain)",
                                     "/Board#Switchboard.SetFlag(false)"}),
              ctx);
  event.Invoke();
  EXPECT_EQ(board->calls, (Calls{"Ring", "Dial 12", "Say hi there", "Say plain", "SetFlag false"}));
  // Reads the listeners back as text. Comparing the first 34 characters covers the first entry and
  // the start of the second, so the check does not depend on how arguments are written.
  EXPECT_EQ(Codec::Read(event).AsString().substr(0, 34), "[/Board#Switchboard.Ring, /Board#S");

  // Each broken form must fail while loading, with a message that holds the given words. "Dial"
  // without an argument is among them because a press passes no value that could fill its int.
  const struct {
    const char* written;
    const char* problem;
  } bad[] = {
      {"/Board.Ring", "written"},
      {"/Board#Switchboard.Hang", "no operation"},
      {"/Board#Switchboard.Dial(many)", "takes an int"},
      {"/Board#Switchboard.Dial", "takes an int"},
      {"/Board#Switchboard.Dial(3", "unclosed"},
      {"/Nowhere#Switchboard.Ring", "no object"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.written);
    // Caught by hand rather than with EXPECT_THROW, because the message has to be checked as well.
    try {
      Codec::Load(event, nlohmann::json::array({b.written}), ctx);
      ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(b.problem), std::string::npos) << e.what();
    }
  }
}

TEST_F(Screen, ToggleListenerWithoutArgumentTakesThePassedValue) {
  engine.CreateObject("Board")->AddComponent<Switchboard>();
  FakeLoadContext ctx(engine);
  platform::ToggleEvent event;
  // The counterpart of the refused "Dial" above: a toggle event brings a bool of its own, so
  // SetFlag may be written without an argument.
  platform::FieldCodec<platform::ToggleEvent>::Load(event, nlohmann::json::array({"/Board#Switchboard.SetFlag"}), ctx);
  ASSERT_EQ(event.persistent.size(), 1u);
  // The flag stays false so that the value passed at the call is used.
  EXPECT_FALSE(event.persistent[0].hasArgument);
}

TEST_F(Screen, CopyOfATemplateCallsItsOwnCopyAndDropsCodeListeners) {
  GameObject* original = engine.CreateTemplate("Row");
  auto* board = original->AddComponent<Switchboard>();
  auto* button = original->AddComponent<Button>();
  // The target lies inside the template itself. In a copy it must point to the copy's own
  // Switchboard, or each copied row would ring the template's.
  button->onClick.persistent = {Wire(*board, "Ring")};
  button->onClick.AddListener([] { FAIL() << "code listeners are not copied"; });

  GameObject* copy = engine.Instantiate(*original, &canvas->transform());
  // Invoked directly, without a tap: the row has been given no rectangle to press.
  copy->GetComponent<Button>()->onClick.Invoke();
  EXPECT_EQ(copy->GetComponent<Switchboard>()->calls, (Calls{"Ring"}));
  EXPECT_EQ(board->calls, Calls{});
}

}  // namespace
