/*
 * Checks where the readers of scene files and the game file draw their limits: how deep objects
 * and values may nest, which numbers fit their setting, which scene names are allowed and which
 * settings exist. Many cases pair a piece of JSON with the exact error text, so rewording a
 * message breaks them. Scene text is checked in memory, while the game file is written to a
 * scratch folder and loaded from there. In both helpers a content error comes back as its text,
 * and empty text means that the input was accepted.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <string>

#include "platform/engine/engine_types.h"
#include "platform/data/json_reader.h"
#include "platform/engine/scene_file.h"
#include "support/scratch_dir.h"

namespace {

using platform::ContentError;
using ::testing::HasSubstr;
using ::testing::StartsWith;

std::string Repeat(const std::string& piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// A scene whose one root holds `levels` objects, each the only child of the one before.
std::string ChainOfObjects(size_t levels) {
  // The innermost object is written without children, so levels - 1 wrappers surround it: 3 levels
  // give two openings, one plain object and two endings. The count must be at least 1, since
  // levels - 1 on an unsigned 0 wraps to a huge number.
  return R"({ "objects": [ )" + Repeat(R"({ "name": "N", "children": [ )", levels - 1) + R"({ "name": "N" })" +
         Repeat(" ] }", levels - 1) + " ] }";
}

std::string CheckError(const std::string& text) {
  try {
    platform::CheckSceneText(text, "scenes/test.json");
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

struct SceneLimits : ::testing::Test {
  void SetUp() override { platform::RegisterEngineTypes(); }
};

TEST_F(SceneLimits, ObjectsNestUpToTheLimit) {
  EXPECT_EQ(CheckError(ChainOfObjects(platform::kMaxObjectDepth)), "");

  const std::string error = CheckError(ChainOfObjects(platform::kMaxObjectDepth + 1));
  // One object too many is reported from its parent: the path holds as many "/N" as the limit
  // allows, and children[0] is the object that goes beyond. The 64 is written out, so changing the
  // constant means changing this text too.
  const std::string deepest = Repeat("/N", platform::kMaxObjectDepth);
  EXPECT_EQ(error, "scenes/test.json: " + deepest + ": children[0]: objects nested deeper than 64 levels");
}

TEST_F(SceneLimits, ValuesNestedTooDeepFailWithTheirPlace) {
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  const std::string tooDeep = std::to_string(platform::kMaxJsonDepth) + " levels";
  // A JSON level is counted for every object and every list. The scene and its "objects" list take
  // two, and each object in the chain adds itself and its "children" list, so with a limit of 256
  // the 128th object would be level 257. The error therefore names the 127 objects before it, 256
  // / 2 - 1. This limit is reported ahead of the one on objects, and long value paths are cut
  // short with dots.
  const Case cases[] = {
      {"lists in a setting",
       R"({ "objects": [ { "name": "A", "components": [ { "type": "Text", "text": )" + Repeat("[", 100000) +
           Repeat("]", 100000) + " } ] } ] }",
       "scenes/test.json: /A: components[0].text[0][0][0][0][0]...: values nested deeper than " + tooDeep},
      {"objects in a list", "[" + Repeat(R"({ "a": [)", 200) + Repeat("] }", 200) + "]",
       "scenes/test.json: [0].a[0].a[0].a[0].a...: values nested deeper than " + tooDeep},
      {"children beyond what any scene needs", ChainOfObjects(1000),
       "scenes/test.json: " + Repeat("/N", platform::kMaxJsonDepth / 2 - 1) +
           ": children[0]: values nested deeper than " + tooDeep},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckError(c.text), c.message) << c.what;
}

TEST(JsonLimits, ValuesNestUpToTheLimitAndNoFurther) {
  const size_t limit = platform::kMaxJsonDepth;
  platform::Json value;
  // No result means that the text was read. Here the brackets reach the limit exactly; on the next
  // line limit - 1 objects and the empty one inside them do the same.
  EXPECT_FALSE(platform::ReadJson(Repeat("[", limit) + Repeat("]", limit), value));
  EXPECT_FALSE(platform::ReadJson(Repeat(R"({"a":)", limit - 1) + "{}" + Repeat("}", limit - 1), value));

  const std::optional<platform::JsonProblem> problem =
      platform::ReadJson(Repeat(R"({"a":)", limit) + "{}" + Repeat("}", limit), value);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->text, "values nested deeper than 256 levels");
  ASSERT_EQ(problem->path.size(), limit);
  EXPECT_EQ(problem->path.back().Text(), "a");
}

TEST(JsonLimits, TextThatIsNotJsonSaysWhereWithoutAPath) {
  platform::Json value;
  const std::optional<platform::JsonProblem> problem = platform::ReadJson(R"({ "a": [1, 2 })", value);
  ASSERT_TRUE(problem);
  EXPECT_TRUE(problem->path.empty());
  // The stray brace is the 14th character of the line. The words after "malformed JSON: " are
  // those of the nlohmann parser, so this comparison also depends on the library.
  EXPECT_EQ(problem->text,
            "malformed JSON: parse error at line 1, column 14: syntax error while parsing array - unexpected '}'; "
            "expected ']'");
}

TEST_F(SceneLimits, NumbersMustFitTheirSetting) {
  struct Case {
    const char* what;
    std::string objectJson;
    std::string message;
  };
  // Numbers too large for a double are quoted as written, 1e400, while those that fit one are
  // printed again, so 1e39 becomes 1e+39. 4294967297 is 2^32 + 1 and would turn into 1 if cut to
  // 32 bits, so the range must be checked before the conversion. In the last case "position" comes
  // before "name", so the child can only be called children[0].
  const Case cases[] = {
      {"beyond a double", R"("position": [1e400, 0, 0])", "/A: position[0]: number out of range: 1e400"},
      {"beyond a double, negative", R"("components": [ { "type": "RigidBody", "mass": -2e400 } ])",
       "/A: components[0].mass: number out of range: -2e400"},
      {"beyond a float", R"("scale": [1, 1e39, 1])", "/A: scale[1]: number out of range: 1e+39"},
      {"beyond a float in a setting", R"("components": [ { "type": "RigidBody", "mass": 3.5e38 } ])",
       "/A: components[0].mass: number out of range: 3.5e+38"},
      {"a colour", R"("components": [ { "type": "Text", "color": [1, 1, -1e300, 1] } ])",
       "/A: components[0].color[2]: number out of range: -1e+300"},
      {"a rectangle", R"("rect": [0, 0, 1e50, 10])", "/A: rect[2]: number out of range: 1e+50"},
      {"not whole", R"("layer": 2.5)", "/A: layer: expected a whole number, got 2.5"},
      {"beyond an int", R"("layer": 3000000000)", "/A: layer: number out of range: 3000000000"},
      {"beyond an int, written as a fraction", R"("layer": 1e300)", "/A: layer: number out of range: 1e+300"},
      {"beyond every integer", R"("layer": 18446744073709551615)", "/A: layer: number out of range: 18446744073709551615"},
      {"beyond an int in a setting", R"("components": [ { "type": "Text", "fontSize": -2147483649 } ])",
       "/A: components[0].fontSize: number out of range: -2147483649"},
      {"not a value of the enumeration", R"("components": [ { "type": "Renderer", "visibility": 7 } ])",
       "/A: components[0].visibility: 7 is not a value of VisibilityMode"},
      {"an enumeration beyond an int", R"("components": [ { "type": "Renderer", "visibility": 4294967297 } ])",
       "/A: components[0].visibility: number out of range: 4294967297"},
      {"a name not read yet", R"("children": [ { "position": [0, 1e999, 0], "name": "B" } ])",
       "/A: children[0].position[1]: number out of range: 1e999"},
  };
  for (const Case& c : cases) {
    const std::string scene = R"({ "objects": [ { "name": "A", )" + c.objectJson + " } ] }";
    EXPECT_EQ(CheckError(scene), "scenes/test.json: " + c.message) << c.what;
  }
}

TEST_F(SceneLimits, NumbersInTheAssetsAndTemplatesAreCheckedToo) {
  EXPECT_EQ(CheckError(R"({ "assets": { "clips": { "horn": 1e39 } } })"),
            "scenes/test.json: assets: clips.horn: number out of range: 1e+39");
  EXPECT_EQ(CheckError(R"({ "assets": { "materials": { "lamp": { "color": [1e400, 0, 0, 1] } } } })"),
            "scenes/test.json: assets: materials.lamp.color[0]: number out of range: 1e400");
  EXPECT_EQ(CheckError(R"({ "templates": [ { "name": "T", "children": [ { "name": "C", "position": [0, 0, 1e400] } ] } ] })"),
            "scenes/test.json: template:T/C: position[2]: number out of range: 1e400");
}

TEST_F(SceneLimits, NumbersAtTheEdgeOfTheirRangeLoad) {
  // 3.4e38 lies just under the largest float, about 3.4028e38. 1e-50 is too small for a float to
  // hold, yet it loads, since being too close to zero is no error. 2.0 counts as a whole number
  // for an enumeration.
  EXPECT_EQ(CheckError(R"({ "objects": [ { "name": "A", "layer": 31, "position": [3.4e38, -3.4e38, 1e-50],
      "components": [ { "type": "Text", "fontSize": 1000, "color": [0, 1, 0, 1] }, { "type": "Renderer", "visibility": 2.0 },
                      { "type": "Camera", "fieldOfView": 179, "near": 1e-6, "far": 100000 },
                      { "type": "RigidBody", "mass": 1e-6 }, { "type": "SphereCollider", "radius": 0 } ] },
      { "name": "B", "layer": 0, "components": [ { "type": "Text", "fontSize": 1 }, { "type": "Canvas", "size": [1, 100000] },
                                               { "type": "Camera", "fieldOfView": 1 } ] } ] })"),
            "");
}

struct GameFileLimits : ::testing::Test {
  testing_support::ScratchDir scratch;

  std::string LoadError(const std::string& gameJson) {
    std::ofstream(scratch / "game.json") << gameJson;
    try {
      platform::GameContent::Load(scratch.path());
    } catch (const ContentError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(GameFileLimits, SceneNamesArePlainFileNamesInsideTheScenesFolder) {
  const std::string rule =
      R"( is not a plain scene name (a file name inside scenes/: not empty, no "/", no "..", not starting with "."))";
  struct Case {
    std::string name;
    std::string listed;
  };
  const Case cases[] = {
      {"empty", R"("")"},
      {"a parent folder", R"("../secret")"},
      {"a path", R"("sub/menu")"},
      {"an absolute path", R"("/etc/passwd")"},
      {"hidden", R"(".menu")"},
      {"two dots inside", R"("menu..old")"},
      {"a nul character", R"("menu\u0000x")"},
  };
  for (const Case& c : cases) {
    // The bad name is second in the list, so every error points to scenes[1]; the good "menu"
    // before it shows that the position is really counted. The name is quoted as JSON, so the nul
    // character appears as an escape and not as a raw byte.
    EXPECT_EQ(LoadError(R"({ "scenes": ["menu", )" + c.listed + "] }"), "game.json: scenes[1]: " + c.listed + rule)
        << c.name;
  }
  EXPECT_EQ(LoadError(R"({ "scenes": ["menu", "loadingCity", "level-2", "city_v2.1"] })"), "");
}

TEST_F(GameFileLimits, SettingsNumbersMustFitTheirKind) {
  platform::GameSettings::Declare("gap", platform::SettingKind::WholeNumber);
  platform::GameSettings::Declare("speed", platform::SettingKind::Number);
  platform::GameSettings::Declare("deep", platform::SettingKind::Text);
  EXPECT_EQ(LoadError(R"({ "scenes": ["menu"], "settings": { "gap": 3000000000 } })"),
            "game.json: settings.gap: number out of range: 3000000000");
  EXPECT_EQ(LoadError(R"({ "scenes": ["menu"], "settings": { "speed": 1e39 } })"),
            "game.json: settings.speed: number out of range: 1e+39");
  // 1e400 already fails while the JSON is being read, and that error starts with the full path of
  // the file. 1e39 is read and fails later against its setting, where the message says only
  // "game.json".
  EXPECT_THAT(LoadError(R"({ "scenes": ["menu"], "settings": { "speed": 1e400 } })"),
              StartsWith((scratch / "game.json").string() + ": settings.speed: number out of range: 1e400"));
  EXPECT_THAT(LoadError(R"({ "scenes": ["menu"], "settings": { "deep": )" + Repeat("[", 300) + Repeat("]", 300) + "} }"),
              HasSubstr(": settings.deep[0][0][0][0][0][0]...: values nested deeper than 256 levels"));
}

// A setting of another kind would fall back to its default without a word:
// another salt would reset every saved balance.
TEST_F(GameFileLimits, SettingsAreDeclaredAndOfTheirKind) {
  platform::GameSettings::Declare("salt", platform::SettingKind::Text);
  platform::GameSettings::Declare("gap", platform::SettingKind::WholeNumber);
  platform::GameSettings::Declare("loud", platform::SettingKind::TrueOrFalse);
  EXPECT_EQ(LoadError(R"({ "scenes": ["menu"], "settings": { "salt": 5 } })"),
            "game.json: settings.salt: expected a text, got 5");
  EXPECT_EQ(LoadError(R"({ "scenes": ["menu"], "settings": { "gap": 2.5 } })"),
            "game.json: settings.gap: expected a whole number, got 2.5");
  EXPECT_EQ(LoadError(R"({ "scenes": ["menu"], "settings": { "loud": "yes" } })"),
            "game.json: settings.loud: expected true or false, got \"yes\"");
  // The message goes on with the names the game has declared, so only its start is compared.
  EXPECT_THAT(LoadError(R"({ "scenes": ["menu"], "settings": { "sallt": "x" } })"),
              StartsWith("game.json: settings.sallt: unknown setting (the game has: "));
  EXPECT_EQ(LoadError(R"({ "scenes": ["menu"], "settings": { "salt": "Abc", "gap": 3, "loud": true } })"), "");
  EXPECT_EQ(platform::GameSettings::String("salt", ""), "Abc");
  EXPECT_EQ(platform::GameSettings::Int("gap", 0), 3);
  EXPECT_TRUE(platform::GameSettings::Bool("loud", false));
}

}  // namespace
