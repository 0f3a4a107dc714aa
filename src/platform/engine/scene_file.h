#pragma once
// Scenes as data files.
//
// A content folder holds `game.json` (the scenes in build order, the first one
// starts the game, and the game-wide settings) and `scenes/NAME.json`, one
// file per scene. Loading a scene file checks all of it before anything of
// it runs: an unknown key, component type or setting, a value of the wrong
// type or a reference that finds nothing fails with the file, the object path
// and the key, and the scene is not placed.
//
// Limits, each failing the load with the file and the place:
// - objects nest at most kMaxObjectDepth levels (a root is level 1), and
//   values at most kMaxJsonDepth levels (json_reader.h);
// - every number fits the setting it is for (fields.h): 1e400 anywhere, 1e39
//   for a float, 1.5 or 3e9 for a whole number all fail;
// - the scene names game.json lists are plain file names inside scenes/: not
//   empty, no "/", no "..", not starting with "." (so a name can never reach
//   a file outside the folder).

#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/printable.h"
#include "platform/core/value.h"
#include "platform/engine/engine.h"

namespace platform {

inline constexpr size_t kMaxObjectDepth = 64;

// A problem with a content file, already worded for the person who wrote it:
// "scenes/city.json: /Canvas/Timer: components[1].fontSize: expected a number".
class ContentError : public ShownError {
 public:
  using ShownError::ShownError;
};

// The kinds of value a game-wide setting holds.
enum class SettingKind { Text, WholeNumber, Number, TrueOrFalse };

// Game-wide settings from game.json: values that are no one component's. A
// value left out keeps the default its reader passes. The game declares each
// setting it reads, with its kind; game.json may hold only those, each of
// its kind (a whole number within an int, a number within a float).
class GameSettings {
 public:
  static void Declare(std::string key, SettingKind kind);
  static int Int(std::string_view key, int fallback);
  static float Float(std::string_view key, float fallback);
  static std::string String(std::string_view key, std::string_view fallback);
  static bool Bool(std::string_view key, bool fallback);
  static void Set(std::string key, Value value);
  static void Clear();
};

// A scene named by a scene file, and where: `setting` is the component's
// key with the setting and the place inside it, "components[0].exitScene",
// "components[2].routes[1]" or "components[1].onClick[0]".
struct SceneNameUse {
  std::string file;        // "scenes/city.json"
  std::string objectPath;  // "/Main", or "template:Coin/Body" inside a template
  std::string setting;
  std::string name;
  // "scenes/city.json: /Main: components[0].exitScene", as a load error begins.
  std::string Where() const;
};

// A picture named by a scene file, and where, as for scene names: a
// component's setting ("components[0].sprite") or, with `objectPath`
// "assets", a material's texture or a listed name.
struct PictureUse {
  std::string file;
  std::string objectPath;
  std::string setting;
  std::string folder;  // "sprites" or "textures", inside the content folder
  std::string name;
  std::string Where() const;
  // "sprites/NAME.png", inside the content folder.
  std::string FileName() const { return folder + "/" + name + ".png"; }
};

// What a checked scene file names.
struct SceneUses {
  std::vector<SceneNameUse> sceneNames;
  std::vector<PictureUse> pictures;
};

struct GameContent {
  std::filesystem::path folder;
  std::vector<std::string> scenes;  // build order; the first starts the game

  // Reads game.json (and puts its settings into GameSettings, each one
  // declared and of its kind). Throws ContentError.
  static GameContent Load(const std::filesystem::path& folder);
  std::filesystem::path SceneFile(const std::string& name) const;
  bool Lists(std::string_view name) const;
  // `scene "NAME" is not listed in DIR/game.json`.
  std::string NotListed(std::string_view name) const;
  // Checks a scene's file as CheckSceneFile does (messages name it
  // "scenes/NAME.json") and gives the scene and picture names it uses. A
  // scene that is not listed fails with NotListed. Throws ContentError.
  SceneUses CheckScene(const std::string& name) const;
};

// Builds the objects of one scene file into the engine (as a scene builder:
// objects stay out of the lifecycle until the engine places the scene).
// Throws ContentError.
void BuildSceneFromFile(Engine& engine, const std::filesystem::path& file, const std::string& displayName);

// Registers every listed scene with the engine, each loading its own file.
void RegisterContentScenes(Engine& engine, const GameContent& content);

// Loads a scene file into a throwaway engine and discards it: the whole check
// without running anything. Gives every scene its objects and templates name
// (see ComponentType::ForEachSceneName), in file order, and every picture
// its assets block and its objects and templates name (ForEachPictureName).
// Throws ContentError.
SceneUses CheckSceneFile(const std::filesystem::path& file, const std::string& displayName);
// The same check of a scene file's text.
SceneUses CheckSceneText(const std::string& text, const std::string& displayName);
// Builds a scene file as the check does and shows `look` its objects (its
// roots, in file order, with everything below them, settings loaded) before
// they are thrown away; nothing of them runs. Throws ContentError.
void LookAtSceneFile(const std::filesystem::path& file, const std::string& displayName,
                     const std::function<void(Engine&, const std::vector<GameObject*>& roots)>& look);

}  // namespace platform
