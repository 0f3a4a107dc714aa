/*
 * Checks how scene names are gathered from components, either from one living component or from a
 * scene file that is only checked. A name counts because of how its field or operation is
 * declared, not because of its text. Each find is reduced to a place and a name, and the tests
 * compare whole lists, so a missing find, an extra one or a changed order fails.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/engine_types.h"
#include "platform/core/fields.h"
#include "platform/engine/scene_file.h"
#include "platform/ui/ui.h"
#include "platform/engine/behaviour.h"
#include "support/scratch_dir.h"

namespace sample {

// A door to other scenes: where it leads by default, where else it may lead,
// and a text that names no scene.
class Portal : public platform::Behaviour {
  KB_COMPONENT(Portal)
 public:
  std::string destination = "harbour";
  std::vector<std::string> detours;
  std::string label = "not a scene";

  void Travel(std::string scene) { travelledTo = std::move(scene); }
  void Say(std::string text) { said = std::move(text); }

  std::string travelledTo, said;
};

// "destination" and "label" are both texts, and Travel and Say take the same argument; only the
// declaration tells the scene names from the rest. A scene name kept in a field declared with
// Setting would not be found.
void Portal::Describe(platform::TypeBuilder<Portal>& t) {
  t.SceneName("destination", &Portal::destination);
  t.SceneName("detours", &Portal::detours);
  t.Setting("label", &Portal::label);
  t.SceneMessage("Travel", &Portal::Travel);
  t.Message("Say", &Portal::Say);
}

}  // namespace sample

namespace {

using sample::Portal;

struct Use {
  std::string where, name;
  // The comparison and the printing below serve EXPECT_EQ on lists of these: one decides the
  // result, the other makes a failure readable.
  bool operator==(const Use&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Use& use) { return out << use.where << " -> " << use.name; }

struct SceneNames : ::testing::Test {
  testing_support::ScratchDir scratch;

  void SetUp() override {
    platform::RegisterEngineTypes();
    platform::RegisterType<Portal>();
  }

  std::vector<Use> UsesOf(const std::string& sceneJson) {
    const auto file = scratch / "scene.json";
    std::ofstream(file) << sceneJson;
    std::vector<Use> uses;
    for (const platform::SceneNameUse& use : platform::CheckSceneFile(file, "scenes/test.json").sceneNames)
      uses.push_back({use.Where(), use.name});
    return uses;
  }
};

TEST_F(SceneNames, AComponentGivesEveryDeclaredNameAsItHoldsItNow) {
  platform::Engine engine;
  Portal& portal = *engine.CreateObject("Gate")->AddComponent<Portal>();
  // The empty entry is left out but still counts in the numbering, so "market" is reported as
  // detours[2].
  portal.detours = {"quay", "", "market"};
  std::vector<Use> seen;
  portal.type().ForEachSceneName(portal, [&](const std::string& key, const std::string& name) {
    seen.push_back({key, name});
  });
  EXPECT_EQ(seen, (std::vector<Use>{{"destination", "harbour"}, {"detours[0]", "quay"}, {"detours[2]", "market"}}));
}

TEST_F(SceneNames, AScenesFileGivesEachNameWithTheFileObjectAndSetting) {
  struct Case {
    const char* what;
    const char* scene;
    std::vector<Use> uses;
  };
  // The listener case has an Image first, so the button is components[1]. Its first listener calls
  // Say and is passed over, the second gives "garage", and the third passes the number 7, which
  // counts as the scene name "7". The gate's own destination is empty there to keep "harbour" out
  // of the result. That raw string needs the delimiter j, because its listeners contain a closing
  // bracket followed by a quote.
  const Case cases[] = {
      {"a setting left out keeps its default, which counts",
       R"({ "objects": [ { "name": "Gate", "components": [ { "type": "Portal" } ] } ] })",
       {{"scenes/test.json: /Gate: components[0].destination", "harbour"}}},
      {"a loaded setting and each entry of a list",
       R"({ "objects": [ { "name": "Main", "children": [ { "name": "Gate", "components": [
            { "type": "Portal", "destination": "docks", "detours": ["quay", "market"], "label": "x" } ] } ] } ] })",
       {{"scenes/test.json: /Main/Gate: components[0].destination", "docks"},
        {"scenes/test.json: /Main/Gate: components[0].detours[0]", "quay"},
        {"scenes/test.json: /Main/Gate: components[0].detours[1]", "market"}}},
      {"an empty name names no scene",
       R"({ "objects": [ { "name": "Gate", "components": [ { "type": "Portal", "destination": "", "detours": [""] } ] } ] })",
       {}},
      {"the argument of a listener to an operation that takes a scene name, and no other",
       R"j({ "objects": [
            { "name": "Gate", "components": [ { "type": "Portal", "destination": "" } ] },
            { "name": "Canvas", "children": [ { "name": "Go", "components": [
              { "type": "Image" },
              { "type": "Button", "onClick": [ "/Gate#Portal.Say(\"lagoon\")", "/Gate#Portal.Travel(\"garage\")",
                                               "/Gate#Portal.Travel(7)" ] } ] } ] } ] })j",
       {{"scenes/test.json: /Canvas/Go: components[1].onClick[1]", "garage"},
        {"scenes/test.json: /Canvas/Go: components[1].onClick[2]", "7"}}},
      {"a template's components too",
       R"({ "templates": [ { "name": "Door", "children": [ { "name": "Frame", "components": [
            { "type": "Portal", "destination": "attic" } ] } ] } ] })",
       {{"scenes/test.json: template:Door/Frame: components[0].destination", "attic"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(UsesOf(c.scene), c.uses) << c.what;
}

}  // namespace
