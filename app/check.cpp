#include "check.h"

#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "game/game_types.h"
#include "picture_file.h"
#include "platform/engine/scene_file.h"
#include "scenario.h"

namespace runner {

namespace {

struct Tally {
  size_t sceneNames = 0;
  size_t pictures = 0;
  size_t problems = 0;
};

std::string Counted(size_t n, const std::string& what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// Each picture file looked at once, however many times the scenes name it.
class PictureFiles {
 public:
  explicit PictureFiles(std::filesystem::path content) : content_(std::move(content)) {}

  // The file's problem the first time it is asked for; afterwards none, so
  // that a broken file is reported once.
  std::optional<std::string> NewProblem(const platform::PictureUse& use) {
    auto [it, first] = seen_.emplace(use.FileName(), std::nullopt);
    if (first) it->second = PictureFileProblem(content_ / use.FileName());
    return first ? it->second : std::nullopt;
  }
  bool Missing(const platform::PictureUse& use) {
    auto it = seen_.find(use.FileName());
    return it != seen_.end() && it->second == "is missing";
  }
  std::string Shown(const platform::PictureUse& use) const { return (content_ / use.FileName()).string(); }

 private:
  std::filesystem::path content_;
  std::map<std::string, std::optional<std::string>> seen_;
};

void CheckPicture(PictureFiles& files, const platform::PictureUse& use, std::ostream& err, Tally& tally) {
  ++tally.pictures;
  const std::optional<std::string> problem = files.NewProblem(use);
  // A missing file is told at every place that names it; a broken one once, by its name.
  if (files.Missing(use)) {
    err << use.Where() << ": picture \"" << use.name << "\" has no file " << files.Shown(use) << "\n";
    ++tally.problems;
  } else if (problem) {
    err << files.Shown(use) << " " << *problem << "\n";
    ++tally.problems;
  }
}

// The scene's own mistake, or else every name it uses that game.json does
// not list and every picture it names that has no good file.
void CheckListedScene(const platform::GameContent& content, const std::string& scene, PictureFiles& pictures,
                      std::ostream& err, Tally& tally) {
  platform::SceneUses uses;
  try {
    uses = content.CheckScene(scene);
  } catch (const platform::ContentError& error) {
    err << Printable(error.what()) << "\n";
    ++tally.problems;
    return;
  }
  tally.sceneNames += uses.sceneNames.size();
  for (const platform::SceneNameUse& use : uses.sceneNames)
    if (!content.Lists(use.name)) {
      err << Printable(use.Where() + ": " + content.NotListed(use.name)) << "\n";
      ++tally.problems;
    }
  for (const platform::PictureUse& use : uses.pictures) CheckPicture(pictures, use, err, tally);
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
  PictureFiles pictures(folder);
  for (const std::string& scene : content.scenes) CheckListedScene(content, scene, pictures, err, tally);
  if (tally.problems) return 2;
  out << "checked " << Counted(content.scenes.size(), "scene") << ", " << Counted(tally.sceneNames, "scene name")
      << ", " << Counted(tally.pictures, "picture") << "\n";
  return 0;
}

}  // namespace runner
