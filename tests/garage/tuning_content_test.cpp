// The shipped scenes carry one description of each car's tuning, written by
// tools/tuning/generate.py from tools/tuning/cars.json: the car tuned on the
// garage stand is rebuilt from the same "Tuning" block in the city and in
// free ride. These checks read the scene files as shipped. The garage's
// copy may differ in two ways only: its lowering options have isGarage true,
// and its colours name the HUD's colour buttons and lock icons.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// The content folder beside tests/, found from this file's own place.
const std::filesystem::path kScenes =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content" / "scenes";
// ReadScene names that the play-scene loops run through. Play gives free ride for anything other
// than "city", so a third name added here also needs its own fixture member and a branch there.
const std::vector<std::string> kPlayScenes = {"city", "freeride"};

// A file that can't be opened leaves the stream empty and parse throws. As the fixture's members
// are filled by this call, the test then fails before its body starts.
Json ReadScene(const std::string& name) {
  std::ifstream in(kScenes / (name + ".json"));
  return Json::parse(in);
}

// A list member of an object, or an empty list.
const Json& ListOf(const Json& object, const char* key) {
  // Static because the function returns a reference: callers loop over the empty list after the
  // call has returned.
  static const Json none = Json::array();
  return object.contains(key) ? object[key] : none;
}

// Gives the first match as a pointer into the list, so it holds only while that document lives
// unchanged. An item without a name counts as "".
const Json* Named(const Json& list, const std::string& name) {
  for (const Json& item : list)
    if (item.value("name", "") == name) return &item;
  return nullptr;
}

// The object at a scene path such as "/Cars/Car0", or none.
const Json* Find(const Json& scene, const std::string& path) {
  const Json* node = nullptr;
  // Starting at 1 skips the leading slash. For "/Cars/Car0" the first round takes positions 1 to
  // 4, "Cars", and moves to 6; the second finds no further slash, takes "Car0" up to the size 10,
  // and 11 ends the loop.
  size_t from = 1;
  while (from <= path.size()) {
    const size_t to = std::min(path.find('/', from), path.size());
    // Only the first name is looked up among the scene's top objects; each later one is looked up
    // among the children of the object just found.
    const Json& list = node ? ListOf(*node, "children") : scene["objects"];
    node = Named(list, path.substr(from, to - from));
    if (!node) return nullptr;
    from = to + 1;
  }
  return node;
}

// Looks at the object's own components and not at its children's. Where a component may sit
// deeper, the tests walk the tree with ForEachComponent instead.
const Json* Component(const Json& object, const std::string& type) {
  for (const Json& component : ListOf(object, "components"))
    if (component.value("type", "") == type) return &component;
  return nullptr;
}

void ForEachComponent(const Json& object, const std::function<void(const Json&)>& visit) {
  for (const Json& component : ListOf(object, "components")) visit(component);
  for (const Json& child : ListOf(object, "children")) ForEachComponent(child, visit);
}

// The contains checks matter here: on a Json that can be changed, [] adds a null member for a
// missing key, and that would later show up as a difference between the scenes.
void EditEachComponent(Json& object, const std::function<void(Json&)>& edit) {
  if (object.contains("components"))
    for (Json& component : object["components"]) edit(component);
  if (object.contains("children"))
    for (Json& child : object["children"]) EditEachComponent(child, edit);
}

// Throws instead of returning null, so a missing car or block fails the test with its path in the
// message. The reference points into the scene, which must outlive it.
const Json& TuningOf(const Json& scene, const std::string& car) {
  const Json* root = Find(scene, car);
  if (!root) throw std::runtime_error("no " + car);
  const Json* tuning = Named(ListOf(*root, "children"), "Tuning");
  if (!tuning) throw std::runtime_error("no " + car + "/Tuning");
  return *tuning;
}

// The garage's block as a play scene must carry it.
Json WithoutGarageDifferences(Json tuning) {
  // The block came in by value, so these edits leave the fixture's garage as it was read.
  EditEachComponent(tuning, [](Json& component) {
    // The flag is set to false, not erased: a play scene has to state isGarage false itself, and
    // leaving it out counts as a difference.
    if (component["type"] == "LengthSetting") component["isGarage"] = false;
    if (component["type"] != "ColorSetting") return;
    for (Json& colour : component["carColorEntity"]) {
      colour.erase("colorBtns");
      colour.erase("color_lock");
    }
  });
  return tuning;
}

// The entries are scene paths that Find accepts, and their position in the list is the car's
// index.
std::vector<std::string> GarageCars(const Json& garage) {
  return Component(*Find(garage, "/Main"), "GarageController")->at("cars").get<std::vector<std::string>>();
}

// GoogleTest builds a new fixture for every test, so the three scenes are read afresh each time
// and no test sees another's changes.
class TuningContent : public testing::Test {
 protected:
  Json garage = ReadScene("garage");
  Json city = ReadScene("city");
  Json freeride = ReadScene("freeride");

  const Json& Play(const std::string& name) const { return name == "city" ? city : freeride; }
};

TEST_F(TuningContent, EveryCarWearsTheSameTuningInTheGarageAndInBothPlayScenes) {
  for (const std::string& car : GarageCars(garage)) {
    const Json expected = WithoutGarageDifferences(TuningOf(garage, car));
    for (const std::string& scene : kPlayScenes) {
      SCOPED_TRACE(scene + " " + car);
      // The diff is a JSON Patch, empty when both blocks are equal. It catches members missing on
      // either side as well as changed values, and prints just the places that differ.
      const Json differences = Json::diff(expected, TuningOf(Play(scene), car));
      EXPECT_TRUE(differences.empty()) << "differences from the garage's block: " << differences.dump()
                                       << "\n(run python3 tools/tuning/generate.py)";
    }
  }
}

// Checks what WithoutGarageDifferences evens out. A garage block with isGarage false would pass
// the comparison above, because the flag is overwritten there before comparing.
TEST_F(TuningContent, OnlyTheGarageLowersTheWholeCarAndNamesTheColourButtons) {
  for (const std::string& car : GarageCars(garage)) {
    SCOPED_TRACE(car);
    ForEachComponent(TuningOf(garage, car), [](const Json& component) {
      if (component["type"] == "LengthSetting") {
        EXPECT_EQ(component["isGarage"], true);
      }
      if (component["type"] != "ColorSetting") return;
      for (const Json& colour : component["carColorEntity"]) {
        EXPECT_TRUE(colour.contains("colorBtns")) << colour;
        const std::string state = colour.value("colorState", "Opened");
        // Compares two truths, so it works both ways: a colour closed by ads or by time must name
        // its lock icon, and a colour in another state, or with no state, must not.
        EXPECT_EQ(colour.contains("color_lock"), state == "ClosedByAds" || state == "ClosedByTime") << colour;
      }
    });
    for (const std::string& scene : kPlayScenes)
      ForEachComponent(TuningOf(Play(scene), car), [&](const Json& component) {
        if (component["type"] == "LengthSetting") {
          EXPECT_EQ(component["isGarage"], false) << scene;
        }
      });
  }
  // The fallback here and the one for the play scenes are each the opposite of the expected value,
  // so a controller that leaves isGarage out fails in both places.
  EXPECT_EQ(Component(*Find(garage, "/Main"), "TuningController")->value("isGarage", false), true);
  for (const std::string& scene : kPlayScenes) {
    const Json* controller = Component(*Find(Play(scene), "/Main"), "TuningController");
    ASSERT_NE(controller, nullptr) << scene;
    EXPECT_EQ(controller->value("isGarage", true), false) << scene;
  }
}

TEST_F(TuningContent, TheGarageListsThePlayScenesCarsInTheirOrder) {
  const std::vector<std::string> cars = GarageCars(garage);
  EXPECT_EQ(Component(*Find(city, "/Main"), "GameController")->at("cars").get<std::vector<std::string>>(), cars);
  EXPECT_EQ(Component(*Find(freeride, "/Main"), "GameController2")->at("cars").get<std::vector<std::string>>(), cars);
  for (size_t i = 0; i < cars.size(); ++i) {
    SCOPED_TRACE(cars[i]);
    const Json& record = *Component(*Find(garage, cars[i]), "CarLocked");
    // The fallback -1 is no car's index, so a record without carIndex fails too. The carNum checks
    // below work the same way.
    EXPECT_EQ(record.value("carIndex", -1), static_cast<int>(i));
    EXPECT_EQ(record.value("carLocked", false), i != 0) << "car 0 is owned from the start, the others are bought";
    if (i != 0) {
      EXPECT_GT(record.value("carPrice", 0), 0);
    }
    const Json& paint = *Component(TuningOf(garage, cars[i]), "ColorSetting");
    EXPECT_EQ(paint.value("carNum", -1), static_cast<int>(i));
    // The daily bonus sits on its car's model and opens one of its time-locked colours.
    const Json* bonus = nullptr;
    ForEachComponent(*Find(garage, cars[i]), [&](const Json& component) {
      if (component["type"] == "DailyBonus") bonus = &component;
    });
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->value("carNum", -1), static_cast<int>(i));
    const Json& colours = paint["carColorEntity"];
    // A negative colorNum turns into a huge size_t and fails the bound below, which has to stop
    // the test before the list is indexed.
    const size_t colour = static_cast<size_t>(bonus->value("colorNum", 0));
    ASSERT_LT(colour, colours.size());
    EXPECT_EQ(colours[colour].value("colorState", "Opened"), "ClosedByTime");
  }
}

TEST_F(TuningContent, TuningPiecesAreDrawnOnlySoTheCarsDriveAsBefore) {
  const std::set<std::string> physics = {"BoxCollider", "SphereCollider", "RigidBody"};
  for (const std::string& scene : std::vector<std::string>{"garage", "city", "freeride"}) {
    // The garage is picked apart here because Play would answer "garage" with free ride.
    const Json& file = scene == std::string("garage") ? garage : Play(scene);
    for (const std::string& car : GarageCars(garage))
      ForEachComponent(TuningOf(file, car), [&](const Json& component) {
        EXPECT_EQ(physics.count(component["type"].get<std::string>()), 0u) << scene << " " << car << ": " << component["type"];
        // The play scenes lower the body holder, never the car's root with its collider.
        if (component["type"] != "LengthSetting") return;
        for (const Json& lowered : component["carParts"]) EXPECT_NE(lowered.get<std::string>(), car) << scene;
      });
    for (const Json& piece : ListOf(file, "templates")) {
      // rfind from position 0 finds "Part" only at the very start of the name, so templates whose
      // names begin otherwise are passed over.
      if (piece.value("name", "").rfind("Part", 0) != 0) continue;
      ForEachComponent(piece, [&](const Json& component) {
        EXPECT_EQ(physics.count(component["type"].get<std::string>()), 0u) << scene << " " << piece["name"];
      });
    }
  }
}

// Names are gathered from the garage's blocks alone. That is enough because the first test holds
// the play scenes' blocks to the same references; here the things they refer to are compared.
TEST_F(TuningContent, TheMaterialsAndPiecesTheBlocksUseAreTheSameInEveryScene) {
  std::set<std::string> materials, pieces;
  for (const std::string& car : GarageCars(garage))
    ForEachComponent(TuningOf(garage, car), [&](const Json& component) {
      for (const char* key : {"material", "carMaterials"})
        if (component.contains(key)) materials.insert(component[key].get<std::string>());
      for (const Json& colour : component.value("carColorEntity", Json::array()))
        materials.insert(colour["carMaterials"].get<std::string>());
      // Drops the "template:" prefix, as the templates list holds bare names: "template:PartA" is
      // looked up as "PartA".
      for (const char* key : {"tuningPart", "wheelPart"})
        if (component.contains(key)) pieces.insert(component[key].get<std::string>().substr(std::string("template:").size()));
    });
  // With no pieces gathered, the template loop below would pass without comparing anything.
  ASSERT_FALSE(pieces.empty());
  for (const std::string& scene : kPlayScenes) {
    for (const std::string& material : materials) {
      SCOPED_TRACE(scene + " material " + material);
      ASSERT_TRUE(garage["assets"]["materials"].contains(material));
      // A material the play scene lacks reads as null here, and so differs from the garage's
      // entry.
      EXPECT_EQ(Play(scene)["assets"]["materials"].value(material, Json()), garage["assets"]["materials"][material]);
    }
    for (const std::string& piece : pieces) {
      SCOPED_TRACE(scene + " template " + piece);
      const Json* shipped = Named(garage["templates"], piece);
      ASSERT_NE(shipped, nullptr);
      const Json* played = Named(ListOf(Play(scene), "templates"), piece);
      ASSERT_NE(played, nullptr);
      EXPECT_EQ(*played, *shipped);
    }
  }
}

}  // namespace
