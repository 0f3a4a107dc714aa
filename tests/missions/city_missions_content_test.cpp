// The shipped missions tell the player what they ask and what they pay: each
// briefing names its award and, for a timed mission, its time limit, as the
// scene sets them; and the awards pay for the cars: the dearest car of the
// garage costs at most four mean awards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

const std::filesystem::path kScenes =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content" / "scenes";

Json Scene(const std::string& name) {
  std::ifstream in(kScenes / (name + ".json"));
  return Json::parse(in);
}

// The first component of `type` anywhere in the scene's objects, or null.
const Json* FindComponent(const Json& objects, const std::string& type) {
  for (const Json& object : objects) {
    if (object.contains("components"))
      for (const Json& component : object["components"])
        if (component.value("type", "") == type) return &component;
    if (!object.contains("children")) continue;
    if (const Json* found = FindComponent(object["children"], type)) return found;
  }
  return nullptr;
}

const Json& MissionTable() {
  static const Json city = Scene("city");
  return (*FindComponent(city["objects"], "MissionsController"))["mission"];
}

TEST(CityMissionsContent, EachBriefingTellsItsAwardAndItsTimeLimit) {
  const Json city = Scene("city");
  for (const Json& row : MissionTable()) {
    const int number = row["missionNum"];
    const std::string text = row["missionDef"];
    const int award = row["moneyAward"];
    EXPECT_NE(text.find("Award $" + std::to_string(award)), std::string::npos) << "mission " << number << ": " << text;
    const Json* mission = FindComponent(city["objects"], "Mission" + std::to_string(number));
    ASSERT_NE(mission, nullptr) << number;
    if (mission->contains("timeToWin")) {
      const double seconds = (*mission)["timeToWin"];
      const std::string limit = "within " + std::to_string(std::lround(seconds)) + " seconds";
      EXPECT_NE(text.find(limit), std::string::npos) << "mission " << number << ": " << text;
    } else {
      EXPECT_EQ(text.find("second"), std::string::npos) << "mission " << number << " has no clock: " << text;
    }
  }
}

TEST(CityMissionsContent, TheDearestCarCostsAtMostFourMeanAwards) {
  double awards = 0;
  for (const Json& row : MissionTable()) awards += row["moneyAward"].get<int>();
  const double mean = awards / static_cast<double>(MissionTable().size());
  int dearest = 0;
  std::function<void(const Json&)> look = [&](const Json& objects) {
    for (const Json& object : objects) {
      if (object.contains("components"))
        for (const Json& component : object["components"])
          if (component.value("type", "") == "CarLocked") dearest = std::max(dearest, component.value("carPrice", 0));
      if (object.contains("children")) look(object["children"]);
    }
  };
  look(Scene("garage")["objects"]);
  EXPECT_GT(dearest, 0);
  EXPECT_LE(dearest, 4 * mean) << "mean award " << mean;
}

}  // namespace
