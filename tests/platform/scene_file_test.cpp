/*
 * Checks how scene files and the game file are read: good text becomes objects with typed
 * settings, bad text becomes an error that tells where the mistake is. A sample component declares
 * settings of many kinds, and JSON written to a scratch folder is fed either to a full scene load
 * in an engine or to the check alone, which takes no engine. The component type must be registered
 * first, since the JSON names it by text.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/engine.h"
#include "platform/core/fields.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/behaviour.h"
#include "support/scratch_dir.h"

namespace sample {

// The values leave a gap, so a number in a file cannot be taken for a position in the list:
// "Angry" and 5 mean the same, and a test loads both forms.
enum class Mood { Calm = 0, Angry = 5 };
KB_ENUM(Mood, {"Calm", 0}, {"Angry", 5})

struct Row {
  std::string name;
  int award = 0;
  static void Describe(platform::RecordBuilder<Row>& r) {
    r.Field("name", &Row::name);
    r.Field("award", &Row::award);
  }
};

class Gadget : public platform::Behaviour {
  KB_COMPONENT(Gadget)
 public:
  float speed = 1;
  int count = 0;
  bool on = false;
  std::string label = "none";
  platform::Vec3 offset;
  platform::Color tint;
  Mood mood = Mood::Calm;
  std::vector<platform::Ref<platform::GameObject>> targets;
  platform::Ref<Gadget> partner;
  platform::Ref<platform::Transform> anchor;
  platform::Ref<platform::GameObject> prefab;
  std::vector<Row> rows;
  int created = 0;  // readable only
  // Counts creations, which lets a test tell an object that was only built from one that has come
  // to life.
  void OnCreated() override { ++created; }
};

// The names given here are the keys a file may use. "created" is declared readable, so it can be
// looked up by name but is refused when a file tries to set it.
void Gadget::Describe(platform::TypeBuilder<Gadget>& t) {
  t.Setting("speed", &Gadget::speed);
  t.Setting("count", &Gadget::count);
  t.Setting("on", &Gadget::on);
  t.Setting("label", &Gadget::label);
  t.Setting("offset", &Gadget::offset);
  t.Setting("tint", &Gadget::tint);
  t.Setting("mood", &Gadget::mood);
  t.Setting("targets", &Gadget::targets);
  t.Setting("partner", &Gadget::partner);
  t.Setting("anchor", &Gadget::anchor);
  t.Setting("prefab", &Gadget::prefab);
  t.Setting("rows", &Gadget::rows);
  t.Readable("created", &Gadget::created);
}

}  // namespace sample

namespace {

using platform::ContentError;
using platform::Engine;
using platform::GameObject;
using sample::Gadget;

struct SceneFiles : ::testing::Test {
  // One folder per test: CTest runs the tests of this program side by side.
  testing_support::ScratchDir scratch;
  std::filesystem::path dir = scratch.path();
  void SetUp() override { platform::RegisterType<Gadget>(); }
  // Each call overwrites the same file, so a test holds one scene at a time. The stream is a
  // temporary and closes at the end of its statement, before the file is read.
  std::filesystem::path Write(const std::string& text) {
    auto file = dir / "scene.json";
    std::ofstream(file) << text;
    return file;
  }
  // Returns the error message, or empty text when the check passes. Exceptions of other types are
  // let through and fail the test.
  std::string LoadError(const std::string& text) {
    auto file = Write(text);
    try {
      platform::CheckSceneFile(file, "scenes/test.json");
    } catch (const ContentError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(SceneFiles, EverySettingKindLoadsAndReferencesMayPointForwards) {
  auto file = Write(R"({
    "templates": [ { "name": "Coin", "components": [ { "type": "Gadget", "label": "coin" } ] } ],
    "objects": [
      { "name": "A", "tag": "MAIN", "position": [1, 2, 3], "rotation": [0, 90, 0],
        "components": [ { "type": "Gadget", "speed": 2.5, "count": 3, "on": true, "label": "hi",
                          "offset": [1, 0, 0], "tint": [1, 0, 0, 0.5], "mood": "Angry",
                          "targets": ["/B", "/B/C"], "partner": "/B#Gadget", "anchor": "/B/C",
                          "prefab": "template:Coin", "rows": [ { "name": "one", "award": 150 } ] } ] },
      { "name": "B", "active": false, "components": [ { "type": "Gadget", "enabled": false, "mood": 5 } ],
        "children": [ { "name": "C", "rect": [10, 20, 100, 50] } ] }
    ] })");
  Engine engine;
  // The builder runs at the load below and holds the file path by reference, so the path must live
  // until then.
  engine.RegisterScene("test", [&](Engine& e) { platform::BuildSceneFromFile(e, file, "scenes/test.json"); });
  engine.LoadSceneNow("test");
  GameObject* a = engine.FindByPath("/A");
  ASSERT_NE(a, nullptr);
  auto* g = a->GetComponent<Gadget>();
  EXPECT_EQ(a->tag(), "MAIN");
  EXPECT_FLOAT_EQ(g->speed, 2.5f);
  EXPECT_EQ(g->count, 3);
  EXPECT_TRUE(g->on);
  EXPECT_EQ(g->label, "hi");
  EXPECT_EQ(g->mood, sample::Mood::Angry);
  EXPECT_EQ(g->tint, (platform::Color{1, 0, 0, 0.5f}));
  ASSERT_EQ(g->targets.size(), 2u);
  // A names B and C before the file has described them, so references have to be resolved once
  // those objects are known. A plain path serves for an object or its transform, while "/B#Gadget"
  // picks a component.
  EXPECT_EQ(g->targets[1].get(), engine.FindByPath("/B/C"));
  EXPECT_EQ(g->partner.get(), engine.FindByPath("/B")->GetComponent<Gadget>());
  EXPECT_EQ(g->anchor.get(), &engine.FindByPath("/B/C")->transform());
  ASSERT_TRUE(g->prefab);
  EXPECT_TRUE(g->prefab->isTemplate());
  ASSERT_EQ(g->rows.size(), 1u);
  EXPECT_EQ(g->rows[0].award, 150);
  EXPECT_EQ(g->created, 1);
  GameObject* b = engine.FindByPath("/B");
  EXPECT_FALSE(b->activeSelf());
  EXPECT_FALSE(b->GetComponent<Gadget>()->enabled());
  EXPECT_EQ(b->GetComponent<Gadget>()->created, 0);  // inactive: not created yet
  EXPECT_EQ(engine.FindByPath("/B/C")->transform().rectSize().x, 100);

  // Copies of the template carry its settings.
  GameObject* coin = engine.Instantiate(*g->prefab, {0, 0, 0}, platform::Quat::Identity());
  EXPECT_EQ(coin->GetComponent<Gadget>()->label, "coin");
  // Readable values are read through the same declaration.
  EXPECT_EQ(g->type().FindField("mood")->read(*g).ToString(), "Angry");
  EXPECT_EQ(g->type().FindField("created")->read(*g).AsInt(), 1);
}

TEST_F(SceneFiles, EachKindOfMistakeNamesTheFileTheObjectAndTheKey) {
  struct Case {
    const char* what;
    const char* text;
    const char* message;
  };
  // Where the text can be parsed, the expected message gives the file name, the object's path and
  // then the key, with list positions counted from 0: "targets": ["/A", "/Nowhere"] fails at
  // targets[1]. An object without a name is given by its position instead, as objects[0].
  const Case cases[] = {
      {"malformed JSON", R"({ "objects": [ { "name": "A" ] })", "scenes/test.json: malformed JSON: "},
      {"unknown type", R"({ "objects": [ { "name": "A", "components": [ { "type": "Nope" } ] } ] })",
       "scenes/test.json: /A: components[0].type: unknown component type \"Nope\""},
      {"unknown setting", R"({ "objects": [ { "name": "A", "children": [ { "name": "B",
          "components": [ { "type": "Gadget", "sped": 1 } ] } ] } ] })",
       "scenes/test.json: /A/B: components[0].sped: unknown setting of Gadget"},
      {"wrong value type", R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "speed": "fast" } ] } ] })",
       "scenes/test.json: /A: components[0].speed: expected a number, got \"fast\""},
      {"dangling reference", R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "targets": ["/A", "/Nowhere"] } ] } ] })",
       "scenes/test.json: /A: components[0].targets[1]: reference \"/Nowhere\" finds nothing"},
      {"wrong component", R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "partner": "/B" } ] }, { "name": "B" } ] })",
       "scenes/test.json: /A: components[0].partner: reference \"/B\" finds no Gadget"},
      {"enum value", R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "mood": "Sad" } ] } ] })",
       "scenes/test.json: /A: components[0].mood: 'Sad' is not a value of Mood"},
      {"record field", R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "rows": [ { "nam": "x" } ] } ] } ] })",
       "scenes/test.json: /A: components[0].rows[0].nam: unknown field of the record"},
      {"readable only", R"({ "objects": [ { "name": "A", "components": [ { "type": "Gadget", "created": 2 } ] } ] })",
       "scenes/test.json: /A: components[0].created: Gadget.created can be read but is not a setting"},
      {"object key", R"({ "objects": [ { "name": "A", "positon": [0, 0, 0] } ] })",
       "scenes/test.json: /A: positon: unknown key of an object"},
      {"missing name", R"({ "objects": [ { "tag": "x" } ] })", "scenes/test.json: objects[0]: an object needs a \"name\""},
      {"template child", R"({ "templates": [ { "name": "T", "children": [ { "name": "C", "components": [ { "type": "Gadget", "count": 1.5 } ] } ] } ] })",
       "scenes/test.json: template:T/C: components[0].count: expected a whole number, got 1.5"},
  };
  for (const Case& c : cases) {
    std::string error = LoadError(c.text);
    // A result of 0 from rfind with start 0 means that the error begins with the message. The JSON
    // parser adds its own words after "malformed JSON: ", so the whole text is not compared.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.what << ": got \"" << error << "\"";
  }
}

TEST_F(SceneFiles, NothingOfAFailingSceneRuns) {
  // The first object is sound and the mistake sits in the second, so a loader that built as it
  // read would leave "Early" behind.
  auto file = Write(R"({ "objects": [ { "name": "Early", "components": [ { "type": "Gadget" } ] },
                                       { "name": "Late", "components": [ { "type": "Gadget", "speed": [] } ] } ] })");
  Engine engine;
  engine.RegisterScene("bad", [&](Engine& e) { platform::BuildSceneFromFile(e, file, "scenes/bad.json"); });
  EXPECT_THROW(engine.LoadSceneNow("bad"), ContentError);
  EXPECT_EQ(engine.FindByPath("/Early"), nullptr);
  EXPECT_TRUE(engine.roots().empty());
}

TEST_F(SceneFiles, GameFileListsScenesAndSettings) {
  // Settings are declared before the load, because the file may only set names the game has
  // declared, with values of the declared kind.
  platform::GameSettings::Declare("moneyDigestSalt", platform::SettingKind::Text);
  platform::GameSettings::Declare("gap", platform::SettingKind::WholeNumber);
  std::ofstream(dir / "game.json") << R"({ "scenes": ["menu", "city"], "settings": { "moneyDigestSalt": "abc", "gap": 3 } })";
  auto content = platform::GameContent::Load(dir);
  EXPECT_EQ(content.scenes, (std::vector<std::string>{"menu", "city"}));
  EXPECT_TRUE(content.Lists("city"));
  EXPECT_FALSE(content.Lists("garage"));
  EXPECT_EQ(platform::GameSettings::String("moneyDigestSalt", "x"), "abc");
  EXPECT_EQ(platform::GameSettings::Int("gap", 0), 3);
  // A name absent from the file gives the caller's default.
  EXPECT_EQ(platform::GameSettings::Int("missing", 7), 7);
  // A list with no scenes is refused, although it is valid JSON.
  std::ofstream(dir / "game.json") << R"({ "scenes": [] })";
  EXPECT_THROW(platform::GameContent::Load(dir), ContentError);
}

}  // namespace
