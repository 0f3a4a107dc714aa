// A scene file parsed once and built again, a scene built ahead of its load,
// and the old scene taken down by a load.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/engine.h"
#include "platform/core/fields.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/behaviour.h"
#include "support/scratch_dir.h"

namespace reuse_sample {

// Writes "created LABEL" and "destroyed LABEL" as it goes.
class Marker : public platform::Behaviour {
  KB_COMPONENT(Marker)
 public:
  // One static log is shared by all Markers and outlives each test, which is why SetUp has to
  // clear it.
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  std::string label;
  void OnCreated() override { Log().push_back("created " + label); }
  void OnDestroyed() override { Log().push_back("destroyed " + label); }
};

// Ties the "label" key of a scene file's component to the field; SceneOf writes that key, and the
// log entries are built from the value.
void Marker::Describe(platform::TypeBuilder<Marker>& t) { t.Setting("label", &Marker::label); }

}  // namespace reuse_sample

namespace {

using platform::Engine;
using reuse_sample::Marker;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Roots named as given, each with a Marker labelled by its name, and a template "T".
std::string SceneOf(std::initializer_list<std::string> roots) {
  std::string objects;
  // The comma goes in front of each object but the first, so {"r0", "r1"} gives two objects joined
  // by ", ". Names go into the JSON unescaped, so a quote or backslash in a name would break the
  // text.
  for (const std::string& root : roots)
    objects += std::string(objects.empty() ? "" : ", ") + R"({ "name": ")" + root +
               R"(", "components": [ { "type": "Marker", "label": ")" + root + R"(" } ] })";
  return R"({ "templates": [ { "name": "T" } ], "objects": [ )" + objects + " ] }";
}

// Members are destroyed in reverse order, so the engine goes before the scratch directory its
// scenes read from.
struct SceneReuse : ::testing::Test {
  testing_support::ScratchDir scratch;
  Engine engine;

  void SetUp() override {
    platform::RegisterType<Marker>();
    Marker::Log().clear();
  }
  std::filesystem::path Write(const std::string& scene, const std::string& text) {
    auto file = scratch.path() / (scene + ".json");
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the next line of a test can load it.
    std::ofstream(file) << text;
    return file;
  }
  void Register(const std::string& scene) {
    const auto file = scratch.path() / (scene + ".json");
    // Copies of the path and name are captured because both locals are gone when a load runs the
    // builder. The file is read when the builder runs, so a later Write changes what the next
    // build finds.
    engine.RegisterScene(scene, [file, scene](Engine& e) {
      platform::BuildSceneFromFile(e, file, "scenes/" + scene + ".json");
    });
  }
  void Add(const std::string& scene, const std::string& text) {
    Write(scene, text);
    Register(scene);
  }
};

TEST_F(SceneReuse, AFileWhoseTextChangedIsReadAgain) {
  Add("a", SceneOf({"one"}));
  engine.LoadSceneNow("a");
  // "one" and "two" both have three letters, so a reuse check by file size, or by a coarse write
  // time, could miss the change and bring back "/one".
  Write("a", SceneOf({"two"}));  // the same length, written at once
  engine.LoadSceneNow("a");
  EXPECT_EQ(engine.FindByPath("/one"), nullptr);
  EXPECT_NE(engine.FindByPath("/two"), nullptr);
}

TEST_F(SceneReuse, APrebuiltSceneRunsNothingUntilItsLoadPlacesIt) {
  Add("a", SceneOf({"one"}));
  engine.PrebuildScene("a");
  // A prebuild must leave no trace in the running game: no creation hook, no object to be found by
  // path, no template.
  EXPECT_THAT(Marker::Log(), IsEmpty());
  EXPECT_EQ(engine.FindByPath("/one"), nullptr);
  EXPECT_EQ(engine.FindTemplate("T"), nullptr);

  std::filesystem::remove(scratch.path() / "a.json");  // the load builds nothing again
  engine.LoadSceneNow("a");
  EXPECT_THAT(Marker::Log(), ElementsAre("created one"));
  EXPECT_NE(engine.FindByPath("/one"), nullptr);
  EXPECT_NE(engine.FindTemplate("T"), nullptr);
}

TEST_F(SceneReuse, APrebuildThatFailsKeepsNothing) {
  // The template is valid and the failure comes from the component type "Nope", which has not been
  // registered, so the build has something to throw away when it stops.
  Add("a", R"({ "templates": [ { "name": "T" } ], "objects": [ { "name": "A", "components": [ { "type": "Nope" } ] } ] })");
  EXPECT_THROW(engine.PrebuildScene("a"), platform::ContentError);
  Write("a", SceneOf({"one"}));
  engine.LoadSceneNow("a");
  EXPECT_THAT(Marker::Log(), ElementsAre("created one"));
  // A leftover "A" from the failed prebuild would make this two.
  EXPECT_EQ(engine.roots().size(), 1u);
}

TEST_F(SceneReuse, ALoadOfAnotherSceneThrowsThePrebuildAway) {
  Add("a", SceneOf({"one"}));
  Add("b", SceneOf({"two"}));
  engine.PrebuildScene("a");
  engine.LoadSceneNow("b");
  EXPECT_EQ(engine.FindByPath("/one"), nullptr);
  engine.LoadSceneNow("a");  // built afresh
  // "one" appears once, from the fresh build. The prebuilt Marker that was thrown away logged
  // neither a creation nor a destruction, since it had not been placed.
  EXPECT_THAT(Marker::Log(), ElementsAre("created two", "destroyed two", "created one"));
}

TEST_F(SceneReuse, TheRunningSceneKeepsItsTemplatesWhileAnotherIsPrebuilt) {
  Add("a", SceneOf({"one"}));
  Add("b", R"({ "templates": [ { "name": "U" } ], "objects": [] })");
  engine.LoadSceneNow("a");
  engine.PrebuildScene("b");
  // "T" belongs to the running scene and "U" to the prebuilt one; the set changes over at the
  // load, not at the prebuild.
  EXPECT_NE(engine.FindTemplate("T"), nullptr);
  EXPECT_EQ(engine.FindTemplate("U"), nullptr);
  engine.LoadSceneNow("b");
  EXPECT_EQ(engine.FindTemplate("T"), nullptr);
  EXPECT_NE(engine.FindTemplate("U"), nullptr);
}

TEST_F(SceneReuse, ALoadDestroysTheOldRootsInSceneOrderAndKeepsSurvivors) {
  Add("a", SceneOf({"r0", "r1", "r2", "r3"}));
  Add("b", SceneOf({"new"}));
  engine.LoadSceneNow("a");
  // The survivor sits in the middle, so the order of the others is checked on both sides of the
  // gap it leaves.
  engine.MarkSurvivesLoad(engine.FindByPath("/r2"));
  Marker::Log().clear();
  engine.LoadSceneNow("b");
  EXPECT_THAT(Marker::Log(), ElementsAre("destroyed r0", "destroyed r1", "destroyed r3", "created new"));
  EXPECT_NE(engine.FindByPath("/r2"), nullptr);
  EXPECT_EQ(engine.FindByPath("/r1"), nullptr);
  // The survivor "/r2" and the root "new".
  EXPECT_EQ(engine.roots().size(), 2u);
}

}  // namespace
