#include "check.h"

#include <ostream>
#include <string>

#include "game/game_types.h"
#include "platform/engine/scene_file.h"
#include "scenario.h"

namespace runner {

namespace {

struct Tally {
  size_t sceneNames = 0;
  size_t problems = 0;
};

std::string Counted(size_t n, const std::string& what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// The scene's own mistake, or else every name it uses that game.json does
// not list.
void CheckListedScene(const platform::GameContent& content, const std::string& scene, std::ostream& err, Tally& tally) {
  std::vector<platform::SceneNameUse> uses;
  try {
    uses = content.CheckScene(scene);
  } catch (const platform::ContentError& error) {
    err << Printable(error.what()) << "\n";
    ++tally.problems;
    return;
  }
  tally.sceneNames += uses.size();
  for (const platform::SceneNameUse& use : uses)
    if (!content.Lists(use.name)) {
      err << Printable(use.Where() + ": " + content.NotListed(use.name)) << "\n";
      ++tally.problems;
    }
}

}  // namespace

int CheckContent(const std::filesystem::path& folder, std::ostream& out, std::ostream& err) {
  game::RegisterAllTypes();
  platform::GameContent content;
  try {
    content = platform::GameContent::Load(folder);
  } catch (const platform::ContentError& error) {
    err << Printable(error.what()) << "\n";
    return 2;
  }
  Tally tally;
  for (const std::string& scene : content.scenes) CheckListedScene(content, scene, err, tally);
  if (tally.problems) return 2;
  out << "checked " << Counted(content.scenes.size(), "scene") << ", " << Counted(tally.sceneNames, "scene name") << "\n";
  return 0;
}

}  // namespace runner
