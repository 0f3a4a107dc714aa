/*
 * Checks the car's list of damage parts and the settings switch that turns damage on and off. For
 * the list, a listener on the same car writes each message down as text, so count, order and
 * arguments compare in one go. For the switch, the choice is followed from the stored integer to
 * the toggle and the component, and back to the store when Ok is pressed. The preference store is
 * global, so the switch tests put a new in-memory one in place before they build a panel.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "controls/damage_parts.h"
#include "controls/toggle_car_damage.h"
#include "platform/engine/engine.h"
#include "platform/core/log.h"
#include "platform/data/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/engine/behaviour.h"

namespace {

using platform::GameObject;
using Log = std::vector<std::string>;

// Stands on the car in place of its drive controller and writes down the
// damage messages it hears.
class DamageListener : public platform::Behaviour {
  KB_COMPONENT(DamageListener)
 public:
  // One entry for each message in order of arrival, with its argument written after the name.
  Log heard;
  void SetDeformMeshesLength(int length) { heard.push_back("SetDeformMeshesLength " + std::to_string(length)); }
  void SetDeformMeshes(GameObject* mesh) { heard.push_back("SetDeformMeshes " + (mesh ? mesh->name() : "none")); }
  void SetDeformation() { heard.push_back("SetDeformation"); }
  void ResetDeformMeshes() { heard.push_back("ResetDeformMeshes"); }
};
// Messages are found by these strings, so they must stay equal to the names the damage parts send.
void DamageListener::Describe(platform::TypeBuilder<DamageListener>& t) {
  t.Message("SetDeformMeshesLength", &DamageListener::SetDeformMeshesLength);
  t.Message("SetDeformMeshes", &DamageListener::SetDeformMeshes);
  t.Message("SetDeformation", &DamageListener::SetDeformation);
  t.Message("ResetDeformMeshes", &DamageListener::ResetDeformMeshes);
}

struct DamagePartsTest : ::testing::Test {
  void SetUp() override {
    platform::Log::SetEcho(false);
    car = engine.CreateObject("Car");
    parts = car->AddComponent<game::DamageParts>();
    // The listener has to be on the car itself, beside the parts component, to hear its messages;
    // door and bonnet are only children that serve as meshes.
    listener = car->AddComponent<DamageListener>();
    door = engine.CreateObject("Door", car);
    bonnet = engine.CreateObject("Bonnet", car);
  }
  platform::Engine engine;
  GameObject* car = nullptr;
  game::DamageParts* parts = nullptr;
  DamageListener* listener = nullptr;
  GameObject* door = nullptr;
  GameObject* bonnet = nullptr;
};

TEST_F(DamagePartsTest, DamageOnSendsTheCountEachListedMeshInOrderThenTheDeformation) {
  struct Case {
    const char* what;
    std::vector<GameObject*> listed;
    std::vector<GameObject*> added;
    Log heard;
  };
  // The count goes first and equals the number of mesh messages that follow. An empty list still
  // sends a count of 0 and the deformation. A part added twice is sent twice: one listed and two
  // added give 3.
  const Case cases[] = {
      {"an empty list", {}, {}, {"SetDeformMeshesLength 0", "SetDeformation"}},
      {"two listed",
       {door, bonnet},
       {},
       {"SetDeformMeshesLength 2", "SetDeformMeshes Door", "SetDeformMeshes Bonnet", "SetDeformation"}},
      {"one added twice after one listed",
       {bonnet},
       {door, door},
       {"SetDeformMeshesLength 3", "SetDeformMeshes Bonnet", "SetDeformMeshes Door", "SetDeformMeshes Door",
        "SetDeformation"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    parts->deformMeshesList.assign(c.listed.begin(), c.listed.end());
    for (GameObject* part : c.added) parts->AddDamagePart(part);
    // Damage stays on from the case before, so from the second case on `AddDamagePart` sends
    // messages of its own. Clearing here leaves just what `SetDamageParts` sends.
    listener->heard.clear();
    parts->SetDamageParts();
    EXPECT_EQ(listener->heard, c.heard);
  }
}

TEST_F(DamagePartsTest, DamageOffResetsTheMeshesThenTheDeformation) {
  parts->AddDamagePart(door);
  parts->SetNoDamageParts();
  EXPECT_EQ(listener->heard, (Log{"ResetDeformMeshes", "SetDeformation"}));
  EXPECT_EQ(parts->deformMeshesList.size(), 1u) << "the list is kept";
}

// A play scene fits its tuning parts after it applied the damage choice: a
// part added while damage is on goes to the car at once, with the list.
TEST_F(DamagePartsTest, APartAddedWhileDamageIsOnIsSentAtOnce) {
  parts->AddDamagePart(bonnet);
  parts->SetDamageParts();
  listener->heard.clear();
  // The whole list goes out again with its new count of 2, not the door alone, because the count
  // has to agree with the meshes sent after it.
  parts->AddDamagePart(door);
  EXPECT_EQ(listener->heard, (Log{"SetDeformMeshesLength 2", "SetDeformMeshes Bonnet", "SetDeformMeshes Door",
                                  "SetDeformation"}));
  parts->SetNoDamageParts();
  listener->heard.clear();
  parts->AddDamagePart(door);
  EXPECT_EQ(listener->heard, Log{}) << "damage off: only listed";
}

TEST_F(DamagePartsTest, EachMessageExpectsAReceiver) {
  engine.Destroy(listener);
  // The frame lets the destruction take effect, so the listener is gone before the messages are
  // sent.
  engine.Frame(1.0 / 60);
  platform::LogCapture log;
  parts->SetDamageParts();
  // The list is empty, so switching on sends two messages, the count and the deformation, and each
  // logs one error. Switching off also sends two, the reset and the deformation; without the
  // `Clear` between them the second count would be 4.
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 2u);
  log.Clear();
  parts->SetNoDamageParts();
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 2u);
}

// ---- the switch ------------------------------------------------------------------

std::optional<int> Stored() {
  // Tells a missing key apart from a stored 0, which a read with a fallback alone could not. The
  // -99 matches no expected value, so it would show up as a failure.
  platform::PrefsStore& store = platform::PrefsStore::Current();
  if (!store.Contains("CarDamage")) return std::nullopt;
  return store.ReadInt("CarDamage", -99);
}

struct DamageSwitch : ::testing::Test {
  void SetUp() override {
    platform::Log::SetEcho(false);
    platform::PrefsStore::SetCurrent(platform::PrefsStore::InMemory());
  }
  // A settings panel with the switch wired to the component, opened.
  void Open() {
    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    GameObject* panel = engine.CreateObject("Settings", canvas);
    // The panel stays off until the toggle is linked and the listener added, because the component
    // reads the stored choice when it is switched on.
    panel->SetActive(false);
    GameObject* toggleObject = engine.CreateObject("Damage", panel);
    toggle = toggleObject->AddComponent<platform::Toggle>();
    switchPanel = panel->AddComponent<game::ToggleCarDamage>();
    switchPanel->toggleCarDamage = toggleObject;
    // `switchPanel` is read through `this` at the time of the call, so the fixture must outlive
    // the toggle; the engine is its member and goes with it.
    toggle->onValueChanged.AddListener([this](bool on) { switchPanel->OnCarDamageToggle(on); });
    panel->SetActive(true);
  }
  platform::Engine engine;
  platform::Toggle* toggle = nullptr;
  game::ToggleCarDamage* switchPanel = nullptr;
};

TEST(DamageSwitchStore, ShowsTheStoredChoiceAndOkStoresOneOrZero) {
  platform::Log::SetEcho(false);
  struct Case {
    std::optional<int> stored;
    bool shown;
    std::optional<int> afterOk;
  };
  // Only a stored 1 shows as on. 2 and -1 show as off, and Ok then replaces them with 0, as it
  // does when nothing was stored.
  const Case cases[] = {{std::nullopt, false, 0}, {0, false, 0}, {1, true, 1}, {2, false, 0}, {-1, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "nothing stored");
    platform::PrefsStore::SetCurrent(platform::PrefsStore::InMemory());
    if (c.stored) platform::PrefsStore::Current().WriteInt("CarDamage", *c.stored);
    platform::Engine fresh;
    GameObject* toggleObject = fresh.CreateObject("Damage");
    auto* t = toggleObject->AddComponent<platform::Toggle>();
    GameObject* panel = fresh.CreateObject("Settings");
    panel->SetActive(false);
    auto* s = panel->AddComponent<game::ToggleCarDamage>();
    // Has to be checked while the panel is still off, since switching it on replaces this default
    // with the stored choice.
    EXPECT_TRUE(s->carDamage) << "on until the stored value is read";
    s->toggleCarDamage = toggleObject;
    panel->SetActive(true);
    EXPECT_EQ(t->isOn, c.shown);
    EXPECT_EQ(s->carDamage, c.shown);
    // The integer keeps the raw stored value: with 2 in the store it is 2 while `carDamage` is
    // false. A missing key reads as 0.
    EXPECT_EQ(s->carDamageInt, c.stored.value_or(0));
    EXPECT_EQ(Stored(), c.stored) << "opening stores nothing";
    s->OnBtnOk();
    EXPECT_EQ(Stored(), c.afterOk);
  }
}

TEST_F(DamageSwitch, OnlyOkStoresTheSwitchedChoice) {
  Open();
  toggle->Press();
  EXPECT_TRUE(switchPanel->carDamage);
  EXPECT_EQ(Stored(), std::nullopt) << "switching alone stores nothing";
  switchPanel->OnBtnOk();
  EXPECT_EQ(Stored(), 1);
  // The toggle is off again here, yet the store must keep the 1 from the first Ok until the next
  // one.
  toggle->Press();
  EXPECT_EQ(Stored(), 1);
  switchPanel->OnBtnOk();
  EXPECT_EQ(Stored(), 0);
  EXPECT_EQ(switchPanel->carDamageInt, 0);
}

TEST_F(DamageSwitch, OkWithoutAMissionSceneStoresAndAppliesNothingElse) {
  // An object with the MAIN tag but no components, so Ok has a main object in the scene and
  // nothing on it to apply the choice to.
  GameObject* main = engine.CreateObject("Main");
  main->SetTag("MAIN");
  Open();
  platform::LogCapture log;
  toggle->Press();
  switchPanel->OnBtnOk();
  EXPECT_EQ(Stored(), 1);
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

}  // namespace
