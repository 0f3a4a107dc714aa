/*
 * Turns a game's content folder into a list of scenes, a set of settings and, scene by scene,
 * objects in an engine. Text goes through a bounded read and the JSON reader; a SceneLoader then
 * walks the parsed tree, making objects and components first and loading component settings
 * afterwards. Checks run the same loader in a scratch engine that is thrown away. Settings and
 * their declarations are shared by the whole process, so a setting must be declared before
 * GameContent::Load meets it, and component types must be registered before a scene is built.
 * Problems found here are thrown as ContentError, naming the place.
 */
#include "platform/engine/scene_file.h"

#include <cmath>
#include <limits>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "platform/core/fields.h"
#include "platform/core/object_operations.h"
#include "platform/data/bounded_file.h"
#include "platform/data/json_reader.h"
#include "platform/data/scene_assets.h"

namespace platform {

// ---- game-wide settings ------------------------------------------------------

namespace {
// Made at the first call, so code that runs during static initialisation can use it too.
std::map<std::string, Value, std::less<>>& SettingsMap() {
  static std::map<std::string, Value, std::less<>> settings;
  return settings;
}

// Kept apart from the values, so that GameSettings::Clear leaves the declarations in force for the
// next load.
std::map<std::string, SettingKind, std::less<>>& DeclaredSettings() {
  static std::map<std::string, SettingKind, std::less<>> declared;
  return declared;
}

// The pointer leads into the map and ends with the next Clear; the getters below copy the value
// out at once.
const Value* FindSetting(std::string_view key) {
  auto& settings = SettingsMap();
  auto it = settings.find(key);
  return it == settings.end() ? nullptr : &it->second;
}
}  // namespace

// A missing key and a value of another kind are treated alike: both give the fallback, without an
// error. The other getters follow the same rule.
int GameSettings::Int(std::string_view key, int fallback) {
  const Value* v = FindSetting(key);
  return v && v->IsNumber() ? v->AsInt() : fallback;
}
float GameSettings::Float(std::string_view key, float fallback) {
  const Value* v = FindSetting(key);
  return v && v->IsNumber() ? v->AsFloat() : fallback;
}
std::string GameSettings::String(std::string_view key, std::string_view fallback) {
  const Value* v = FindSetting(key);
  return v && v->IsString() ? v->AsString() : std::string(fallback);
}
bool GameSettings::Bool(std::string_view key, bool fallback) {
  const Value* v = FindSetting(key);
  return v && v->IsBool() ? v->AsBool() : fallback;
}
// Declaring a name again replaces its kind.
void GameSettings::Declare(std::string key, SettingKind kind) { DeclaredSettings()[std::move(key)] = kind; }
// Does not look at the declarations; for game.json the kind is checked by SettingValue before the
// value gets here.
void GameSettings::Set(std::string key, Value value) { SettingsMap()[std::move(key)] = std::move(value); }
void GameSettings::Clear() { SettingsMap().clear(); }

// ---- reading files -----------------------------------------------------------

namespace {

std::string ReadText(const std::filesystem::path& file, const FileLimit& limit, const std::string& displayName) {
  try {
    return ReadBoundedFile(file, limit, displayName);
  } catch (const FileRefused& refused) {
    // Rethrown as ContentError, so that callers handle a refused file the same way as wrong
    // content.
    throw ContentError(refused.what());
  }
}

// "components[0].speed": keys joined as load errors write them.
std::string KeyPathText(const std::vector<std::string>& keys) {
  std::string path;
  for (const std::string& key : keys) {
    // An index such as "[0]" is joined without a dot. The empty() test comes first because front()
    // needs a character; an empty key still gets its dot, so "a", "", "b" gives "a..b".
    if (!path.empty() && (key.empty() || key.front() != '[')) path += '.';
    path += key;
  }
  return path;
}

// A path found by the JSON reader, from `first` on; a very deep one is cut
// short, since its first keys already tell where to look.
std::string KeyPathText(const std::vector<JsonKey>& path, size_t first) {
  constexpr size_t kShownKeys = 8;
  std::vector<std::string> keys;
  for (size_t i = first; i < path.size() && keys.size() < kShownKeys; ++i) keys.push_back(path[i].Text());
  std::string text = KeyPathText(keys);
  // Needs `first` to be no greater than the path's length, as the subtraction is unsigned. With
  // `first` 0, a path of 8 keys is shown whole, and one of 9 as its first 8 and "...".
  return path.size() - first > kShownKeys ? text + "..." : text;
}

// Names the place of a problem the reader found, from the value read so far.
using PlaceNamer = std::function<std::string(const Json& partial, const std::vector<JsonKey>& path)>;

Json ParseText(const std::string& text, const std::string& displayName, const PlaceNamer& place) {
  Json j;
  if (std::optional<JsonProblem> problem = ReadJson(text, j)) {
    // The tree read so far is handed to `place`, which can look up object names in it. A problem
    // without a path is reported with the file and the text alone.
    const std::string where = problem->path.empty() ? "" : place(j, problem->path);
    throw ContentError(displayName + ": " + (where.empty() ? "" : where + ": ") + problem->text);
  }
  return j;
}

std::string PlainPlace(const Json&, const std::vector<JsonKey>& path) { return KeyPathText(path, 0); }

// A scene's file as messages name it.
std::string SceneFileName(const std::string& scene) { return "scenes/" + scene + ".json"; }

// A scene's name is its file's name inside scenes/, so it must stay one.
bool IsPlainSceneName(std::string_view name) {
  // "level.1" passes, while "a..b", ".hidden" and "sub/a" do not. A zero character is refused
  // because system calls would end the file name there.
  return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
         name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::string KindText(SettingKind kind) {
  switch (kind) {
    case SettingKind::Text: return "a text";
    case SettingKind::WholeNumber: return "a whole number";
    case SettingKind::Number: return "a number";
    case SettingKind::TrueOrFalse: return "true or false";
  }
  // Reached just by a value outside the enumerators.
  return "?";
}

std::string DeclaredNames() {
  std::string names;
  for (const auto& [name, kind] : DeclaredSettings()) names += (names.empty() ? "" : ", ") + name;
  return names.empty() ? "none" : names;
}

// A declared setting's value, of its kind.
Value SettingValue(const std::string& key, const Json& j, const std::string& where) {
  const auto declared = DeclaredSettings().find(key);
  if (declared == DeclaredSettings().end())
    throw ContentError(where + ": unknown setting (the game has: " + DeclaredNames() + ")");
  const SettingKind kind = declared->second;
  // A Number setting may be written as 1 or as 1.5, since is_number() accepts both.
  const bool fits = kind == SettingKind::Text           ? j.is_string()
                    : kind == SettingKind::TrueOrFalse  ? j.is_boolean()
                    : kind == SettingKind::WholeNumber  ? json_access::IsInteger(j)
                                                        : j.is_number();
  if (!fits) throw ContentError(where + ": expected " + KindText(kind) + ", got " + json_access::Dump(j));
  if (kind == SettingKind::Text) return Value(j.get<std::string>());
  if (kind == SettingKind::TrueOrFalse) return Value(j.get<bool>());
  if (kind == SettingKind::WholeNumber) {
    const long long v = json_access::GetInteger(j);
    // Checked while still a long long: 3000000000 would not survive the cast to a 32-bit int, so
    // it is refused here.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      throw ContentError(where + ": number out of range: " + json_access::Dump(j));
    return Value(static_cast<int>(v));
  }
  // Compared as a double, before narrowing: 1e39 is a valid double but lies above the largest
  // float, about 3.4e38.
  if (std::fabs(j.get<double>()) > std::numeric_limits<float>::max())
    throw ContentError(where + ": number out of range: " + json_access::Dump(j));
  return Value(j.get<float>());
}

}  // namespace

GameContent GameContent::Load(const std::filesystem::path& folder) {
  const std::string name = "game.json";
  // Read and parse errors show the whole path; the checks below name just "game.json".
  const std::string shownName = (folder / name).string();
  Json j = ParseText(ReadText(folder / name, kGameFileLimit, shownName), shownName, PlainPlace);
  if (!j.is_object()) throw ContentError(name + ": expected an object with \"scenes\"");
  GameContent content;
  content.folder = folder;
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "scenes" && it.key() != "settings")
      throw ContentError(name + ": unknown key \"" + it.key() + "\"");
  const Json* scenes = json_access::Member(j, "scenes");
  // An empty list is refused like a missing one, so a loaded GameContent has at least one scene.
  if (!scenes || !scenes->is_array() || scenes->empty())
    throw ContentError(name + ": scenes: expected a list of scene names");
  for (size_t i = 0; i < scenes->size(); ++i) {
    const Json& scene = (*scenes)[i];
    if (!scene.is_string()) throw ContentError(name + ": scenes: expected scene names, got " + json_access::Dump(scene));
    if (!IsPlainSceneName(scene.get<std::string>()))
      throw ContentError(name + ": scenes[" + std::to_string(i) + "]: " + scene.dump() +
                         " is not a plain scene name (a file name inside scenes/: not empty, no \"/\", no \"..\", "
                         "not starting with \".\")");
    content.scenes.push_back(scene.get<std::string>());
  }
  // Values from an earlier load or from Set go here, so a setting this file leaves out gives its
  // reader's fallback and not a stale value.
  GameSettings::Clear();
  if (const Json* settings = json_access::Member(j, "settings")) {
    if (!settings->is_object()) throw ContentError(name + ": settings: expected an object");
    for (auto it = settings->begin(); it != settings->end(); ++it)
      GameSettings::Set(it.key(), SettingValue(it.key(), *it, name + ": settings." + it.key()));
  }
  return content;
}

// Joins the name as it stands; what keeps the path inside scenes/ is the IsPlainSceneName check in
// Load. The ending is appended, so "level.1" becomes "level.1.json".
std::filesystem::path GameContent::SceneFile(const std::string& scene) const {
  return folder / "scenes" / (scene + ".json");
}

bool GameContent::Lists(std::string_view scene) const {
  return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
}

std::string GameContent::NotListed(std::string_view scene) const {
  return "scene \"" + std::string(scene) + "\" is not listed in " + (folder / "game.json").string();
}

// The same shape as a load error: "scenes/town.json: /Car: components[0].next".
std::string SceneNameUse::Where() const { return file + ": " + objectPath + ": " + setting; }
std::string PictureUse::Where() const { return file + ": " + objectPath + ": " + setting; }

// ---- the scene loader --------------------------------------------------------

namespace {

constexpr Range kLayers = Range::Between(0, kMostLayer);
constexpr Range kRectSides = Range::Between(0, kMostInterfaceSize);

// CreateObject refuses other keys, so a misspelt one is an error and not silently ignored. A new
// key needs an entry here as well as the code that reads it.
const std::set<std::string, std::less<>> kObjectKeys = {"name", "tag",  "layer", "active",     "position",
                                                        "rotation", "scale", "rect", "pivot", "components", "children"};

// Loads one file and is then done: its lists grow during Load and are not reset. objectPath_ and
// keys_ hold the place being read, from which Fail builds its message, so code that moves on to
// another part must set them first. The object and component pointers belong to the engine and are
// good for as long as it keeps the staged objects.
class SceneLoader final : public SceneLoadContext {
 public:
  SceneLoader(Engine& engine, std::string fileName) : engine_(engine), file_(std::move(fileName)) {}

  void Load(const Json& scene) {
    if (!scene.is_object()) FailAt("", "expected an object with \"objects\"");
    for (auto it = scene.begin(); it != scene.end(); ++it)
      if (it.key() != "assets" && it.key() != "templates" && it.key() != "objects")
        FailAt("", "unknown key \"" + it.key() + "\"");
    if (const Json* assets = json_access::Member(scene, "assets")) {
      // Stands in for an object path, so a failure inside the block reads "file: assets: ...".
      objectPath_ = "assets";
      LoadSceneAssets(engine_.assets(), *assets, *this,
                      [&](const std::string& key, const std::string& folder, const std::string& name) {
                        assetPictures_.push_back({file_, "assets", key, folder, name});
                      });
    }
    // Objects first, settings afterwards, so that references may point
    // forwards in the file.
    if (const Json* templates = json_access::Member(scene, "templates")) CreateList(*templates, "templates", true);
    if (const Json* objects = json_access::Member(scene, "objects")) CreateList(*objects, "objects", false);
    // Runs in the order of creation: templates before objects, and an object's components before
    // those of its children.
    for (const PendingComponent& pending : pending_) LoadSettings(pending);
  }

  // After Load: the scene names of every component the file made.
  std::vector<SceneNameUse> SceneNames() const {
    // Asked of the components and not of the JSON: the type knows which of its settings name
    // scenes. Hence the need to run after Load, while the components still exist.
    std::vector<SceneNameUse> uses;
    for (const PendingComponent& pending : pending_)
      pending.component->type().ForEachSceneName(
          *pending.component, [&](const std::string& setting, const std::string& name) {
            uses.push_back({file_, pending.objectPath, pending.key + "." + setting, name});
          });
    return uses;
  }

  // After Load: the pictures its assets block and its components name.
  std::vector<PictureUse> PictureNames() const {
    std::vector<PictureUse> uses = assetPictures_;
    for (const PendingComponent& pending : pending_)
      pending.component->type().ForEachPictureName(
          *pending.component, [&](const std::string& setting, const std::string& folder, const std::string& name) {
            uses.push_back({file_, pending.objectPath, pending.key + "." + setting, folder, name});
          });
    return uses;
  }

  const std::vector<GameObject*>& roots() const { return roots_; }

  [[noreturn]] void Fail(const std::string& problem) override { FailAt(KeyPath(), problem); }
  // Each PushKey needs its PopKey, as KeyPath joins whatever is in keys_ at the time of a failure.
  void PushKey(const std::string& key) override { keys_.push_back(key); }
  void PopKey() override { keys_.pop_back(); }
  World& world() override { return engine_; }

  GameObject* ResolveObject(const std::string& reference) override {
    GameObject* found = nullptr;
    if (reference.rfind("template:", 0) == 0) {
      // 9 is the length of "template:". The rest is taken as one root name, so "template:T/B"
      // looks for a template called "T/B" and not for the child B of T.
      auto it = templates_.find(reference.substr(9));
      if (it != templates_.end()) found = it->second;
    } else {
      found = FindPath(reference);
    }
    if (!found) Fail("reference \"" + reference + "\" finds nothing");
    return found;
  }

  Component* ResolveComponent(const std::string& reference, const std::string& wanted,
                              const std::function<bool(Component&)>& accepts) override {
    // "/Car#Light" splits into the object "/Car" and the type "Light". Without a "#" the whole
    // text is the object, and its first component that `accepts` takes is the answer.
    size_t hash = reference.find('#');
    GameObject* o = ResolveObject(reference.substr(0, hash));
    std::string typeName = hash == std::string::npos ? "" : reference.substr(hash + 1);
    // Answered by On and not by the search, so the file need not list this component on the
    // object. If `accepts` turns it down, the ordinary search follows.
    if (typeName == ObjectOperations::kTypeName) {
      Component& operations = ObjectOperations::On(*o);
      if (accepts(operations)) return &operations;
    }
    for (const auto& c : o->components())
      if ((typeName.empty() || c->type().Is(typeName)) && accepts(*c)) return c.get();
    // Tells a type name that does not exist from one that exists but is not on this object.
    if (!typeName.empty() && !FindType(typeName)) Fail("unknown component type \"" + typeName + "\" in \"" + reference + "\"");
    // "/Car#Light" for a setting that wants a Renderer says "finds no Light that is a Renderer"; a
    // plain "/Car" says "finds no Renderer".
    Fail("reference \"" + reference + "\" finds no " + (typeName.empty() ? wanted : typeName) +
         (typeName.empty() || typeName == wanted ? "" : " that is a " + wanted));
  }

 private:
  // A component made in the first pass whose settings wait for the second. The path and key are
  // copies, because objectPath_ and keys_ have moved on by then; `json` points into the parsed
  // scene, which must outlive Load.
  struct PendingComponent {
    Component* component;
    const Json* json;
    std::string objectPath;
    std::string key;  // "components[2]"
  };

  [[noreturn]] void FailAt(const std::string& keyPath, const std::string& problem) const {
    std::string where = file_;
    if (!objectPath_.empty()) where += ": " + objectPath_;
    if (!keyPath.empty()) where += ": " + keyPath;
    throw ContentError(where + ": " + problem);
  }

  std::string KeyPath() const { return KeyPathText(keys_); }

  GameObject* FindPath(const std::string& path) const {
    // With at least one character after the slash, names[0] below exists. A lone "/" or a path
    // without the leading slash finds nothing.
    if (path.size() < 2 || path[0] != '/') return nullptr;
    std::vector<std::string> names;
    std::stringstream parts(path.substr(1));
    for (std::string part; std::getline(parts, part, '/');) names.push_back(part);
    GameObject* current = nullptr;
    // The first root of that name is taken and the search does not come back to a second one: with
    // two roots "A", "/A/B" fails unless the first has the child B. Template roots are not in
    // roots_.
    for (GameObject* root : roots_)
      if (root->name() == names[0]) {
        current = root;
        break;
      }
    for (size_t i = 1; current && i < names.size(); ++i) {
      GameObject* next = nullptr;
      for (GameObject* child : current->children())
        if (child->name() == names[i]) {
          next = child;
          break;
        }
      current = next;
    }
    return current;
  }

  void CreateList(const Json& list, const std::string& key, bool asTemplates) {
    objectPath_.clear();
    keys_ = {key};
    if (!list.is_array()) Fail("expected a list of objects");
    for (size_t i = 0; i < list.size(); ++i) {
      // Cleared for each element, since the one before left its own path here. Until the name is
      // read, a failure is placed as "objects[3]".
      objectPath_.clear();
      keys_ = {key, "[" + std::to_string(i) + "]"};
      CreateObject(list[i], nullptr, "", asTemplates, 1);
    }
  }

  // `path` names the object in error messages: "/A/B", or "template:T/B";
  // `depth` is 1 for a root.
  void CreateObject(const Json& j, GameObject* parent, const std::string& parentPath, bool asTemplate, size_t depth) {
    if (!j.is_object()) Fail("expected an object, got " + json_access::Dump(j));
    const Json* name = json_access::Member(j, "name");
    if (!name || !name->is_string() || name->get<std::string>().empty()) Fail("an object needs a \"name\"");
    // From here on failures are placed by the object's path, so the keys that led to it are
    // dropped.
    objectPath_ = parentPath + (parent ? "/" : (asTemplate ? "template:" : "/")) + name->get<std::string>();
    keys_.clear();
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!kObjectKeys.count(it.key())) {
        keys_ = {it.key()};
        Fail("unknown key of an object");
      }

    GameObject* o = nullptr;
    if (asTemplate && !parent) {
      // Templates are looked up by name alone, so two of one name are refused; ordinary objects
      // may share a name.
      if (templates_.count(name->get<std::string>())) Fail("two templates named \"" + name->get<std::string>() + "\"");
      o = engine_.CreateTemplate(name->get<std::string>());
      templates_[name->get<std::string>()] = o;
    } else {
      o = engine_.CreateObject(name->get<std::string>(), parent);
      if (!parent) roots_.push_back(o);
    }
    ReadPlacement(j, *o);
    // Copied because creating a child overwrites objectPath_.
    const std::string ownPath = objectPath_;
    if (const Json* components = json_access::Member(j, "components")) {
      keys_ = {"components"};
      if (!components->is_array()) Fail("expected a list of components");
      for (size_t i = 0; i < components->size(); ++i) {
        keys_ = {"components", "[" + std::to_string(i) + "]"};
        CreateComponent((*components)[i], *o);
      }
    }
    if (const Json* children = json_access::Member(j, "children")) {
      keys_ = {"children"};
      if (!children->is_array()) Fail("expected a list of objects");
      for (size_t i = 0; i < children->size(); ++i) {
        // Set back before each child, since the previous one left its own path behind.
        objectPath_ = ownPath;
        keys_ = {"children", "[" + std::to_string(i) + "]"};
        // Tested before the child is made, which also bounds this recursion. If the limit were 3,
        // a root, its child and its grandchild would pass, and a child of the grandchild would
        // fail.
        if (depth == kMaxObjectDepth) Fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        CreateObject((*children)[i], o, ownPath, asTemplate, depth + 1);
      }
    }
  }

  // An absent key leaves `out` as it was, so the caller's starting value is the default.
  template <class T> void ReadKey(const Json& j, const char* key, T& out) {
    if (const Json* value = json_access::Member(j, key)) {
      keys_ = {key};
      FieldCodec<T>::Load(out, *value, *this);
    }
  }

  void ReadPlacement(const Json& j, GameObject& o) {
    std::string tag = o.tag();
    int layer = 0;
    bool active = true;
    Vec3 position, rotation, scale = Vec3::One();
    ReadKey(j, "tag", tag);
    ReadKey(j, "layer", layer);
    // The default 0 is in range, so this fails just for a layer the file gave, and keys_ still
    // names "layer" from ReadKey.
    if (!kLayers.Holds(layer)) Fail(detail::OutOfRangeText(std::to_string(layer), "layer", kLayers, false));
    ReadKey(j, "active", active);
    ReadKey(j, "position", position);
    ReadKey(j, "rotation", rotation);
    ReadKey(j, "scale", scale);
    o.SetTag(tag);
    o.SetLayer(layer);
    o.SetActive(active);
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalEulerAngles(rotation);
    o.transform().SetLocalScale(scale);
    if (const Json* rect = json_access::Member(j, "rect")) {
      keys_ = {"rect"};
      float r[4];
      LoadNumbers(*rect, *this, r, 4, "a rectangle [x, y, width, height]");
      // The sides alone have a range; x and y are taken as given.
      if (!kRectSides.Holds(r[2]) || !kRectSides.Holds(r[3]))
        Fail("a rectangle's width and height are each " + kRectSides.Text() + ", not " + Value(r[2]).ToString() +
             " and " + Value(r[3]).ToString());
      o.transform().SetRect({r[0], r[1]}, {r[2], r[3]});
    }
    if (const Json* pivot = json_access::Member(j, "pivot")) {
      keys_ = {"pivot"};
      // The pivot is read after the rectangle, so the order of the two keys in the file does not
      // matter.
      if (!o.transform().hasRect()) Fail("a pivot belongs to an object with a \"rect\"");
      float p[2];
      LoadNumbers(*pivot, *this, p, 2, "a pivot [x, y] in the rectangle's own 0..1 units");
      o.transform().SetPivot({p[0], p[1]});
    }
  }

  void CreateComponent(const Json& j, GameObject& o) {
    if (!j.is_object()) Fail("expected a component {\"type\": ...}");
    const Json* type = json_access::Member(j, "type");
    if (!type || !type->is_string()) Fail("a component needs a \"type\"");
    const ComponentType* info = FindType(type->get<std::string>());
    // A registered type without a create function cannot be made from a file and is reported like
    // an unknown one.
    if (!info || !info->create) {
      keys_.push_back("type");
      Fail("unknown component type \"" + type->get<std::string>() + "\"");
    }
    Component* c = o.AddComponent(*info);
    if (const Json* enabled = json_access::Member(j, "enabled")) {
      keys_.push_back("enabled");
      if (!enabled->is_boolean()) Fail("expected true or false");
      c->SetEnabled(enabled->get<bool>());
      // Must be undone before KeyPath() below, or the component's settings would be placed under
      // "components[2].enabled".
      keys_.pop_back();
    }
    pending_.push_back({c, &j, objectPath_, KeyPath()});
  }

  void LoadSettings(const PendingComponent& pending) {
    objectPath_ = pending.objectPath;
    const ComponentType& type = pending.component->type();
    for (auto it = pending.json->begin(); it != pending.json->end(); ++it) {
      // CreateComponent has dealt with these two.
      if (it.key() == "type" || it.key() == "enabled") continue;
      // pending.key is one ready-made key, so this gives "components[2].speed".
      keys_ = {pending.key, it.key()};
      const FieldInfo* field = type.FindField(it.key());
      if (!field) Fail("unknown setting of " + type.name);
      // A field that code can read is not thereby open to files; those with isSetting false are
      // refused by name.
      if (!field->isSetting) Fail(type.name + "." + it.key() + " can be read but is not a setting");
      field->load(*pending.component, *it, *this);
    }
  }

  Engine& engine_;
  std::string file_;
  std::string objectPath_;
  std::vector<std::string> keys_;
  std::vector<GameObject*> roots_;
  std::map<std::string, GameObject*> templates_;
  std::vector<PendingComponent> pending_;
  std::vector<PictureUse> assetPictures_;
};

// Where a problem the reader found sits, named as the loader names places:
// "/A/B: position[0]", "template:T: components[0].speed", "assets:
// materials.lamp.color[1]"; an object whose name has not been read yet is
// named by its parent and its place in the children.
std::string PlaceInScene(const Json& scene, const std::vector<JsonKey>& path) {
  // Gives null for whatever is missing or of another kind, because the tree may have been cut off
  // anywhere by the problem.
  const auto element = [](const Json& node, const std::string& list, size_t index) -> const Json* {
    const Json* items = node.is_object() ? json_access::Member(node, list) : nullptr;
    return items && items->is_array() && index < items->size() ? &(*items)[index] : nullptr;
  };
  const auto nameOf = [](const Json* object) {
    const Json* name = object && object->is_object() ? json_access::Member(*object, "name") : nullptr;
    return name && name->is_string() ? name->get<std::string>() : std::string();
  };
  // True when the path goes through the list of that name at `i` and on into one of its elements,
  // which takes two keys.
  const auto isList = [&](size_t i, const char* list) {
    return i + 1 < path.size() && !path[i].isIndex && path[i].name == list && path[i + 1].isIndex;
  };
  std::string objectPath;
  size_t next = 0;
  if (isList(0, "objects") || isList(0, "templates")) {
    const Json* node = element(scene, path[0].name, path[1].index);
    std::string name = nameOf(node);
    if (!name.empty()) {
      objectPath = (path[0].name == "templates" ? "template:" : "/") + name;
      next = 2;
      // For objects[0].children[1].position[0] with names A and B, the root takes two keys and
      // this loop two more, giving "/A/B" and the rest "position[0]". If the child has no name
      // yet, the result is "/A: children[1].position[0]".
      while (isList(next, "children")) {
        const Json* child = element(*node, "children", path[next + 1].index);
        if ((name = nameOf(child)).empty()) break;
        objectPath += "/" + name;
        node = child;
        next += 2;
      }
    }
  } else if (!path.empty() && !path[0].isIndex && path[0].name == "assets") {
    objectPath = "assets";
    next = 1;
  }
  const std::string keys = KeyPathText(path, next);
  return objectPath.empty() ? keys : keys.empty() ? objectPath : objectPath + ": " + keys;
}

Json ParseScene(const std::string& text, const std::string& displayName) {
  return ParseText(text, displayName, PlaceInScene);
}

// Scene files as parsed, kept so that a scene built again (a restart, or the
// runner's check and then its load) is parsed once. The file is read every
// time and parsed again when its text has changed. A few files are kept, the
// least recently used one making room.
class ParsedScenes {
 public:
  static ParsedScenes& Instance() {
    static ParsedScenes parsed;
    return parsed;
  }

  std::shared_ptr<const Json> Parse(const std::filesystem::path& file, const std::string& displayName) {
    std::string text = ReadText(file, kSceneLimit, displayName);
    // Spellings such as "scenes/./a.json" and "scenes/a.json" share one entry. Links are not
    // followed.
    const std::string key = file.lexically_normal().string();
    {
      std::lock_guard lock(mutex_);
      auto it = kept_.find(key);
      // The whole text is compared, so a change is noticed whatever the file's time says.
      if (it != kept_.end() && it->second.text == text) {
        it->second.lastUse = ++uses_;
        // The shared pointer keeps the tree alive for this caller even if the entry is replaced or
        // dropped meanwhile.
        return it->second.scene;
      }
    }
    // Parsed without the lock, so other threads can use kept scenes in the meantime. A text that
    // does not parse throws here and leaves the kept entry as it was.
    auto scene = std::make_shared<const Json>(ParseScene(text, displayName));
    std::lock_guard lock(mutex_);
    // Replacing the entry of a known file takes no extra room, so another is dropped just for a
    // new one.
    if (kept_.size() >= kKept && !kept_.contains(key)) kept_.erase(LeastRecentlyUsed());
    kept_[key] = Entry{std::move(text), scene, ++uses_};
    return scene;
  }

 private:
  static constexpr size_t kKept = 16;
  struct Entry {
    std::string text;
    std::shared_ptr<const Json> scene;
    uint64_t lastUse = 0;
  };

  // Needs a non-empty map, as the caller erases what it returns; the size test before the call
  // ensures that.
  std::map<std::string, Entry>::iterator LeastRecentlyUsed() {
    return std::min_element(kept_.begin(), kept_.end(),
                            [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
  }

  // Guards kept_ and uses_.
  std::mutex mutex_;
  std::map<std::string, Entry> kept_;
  // Counts uses and serves as the clock for lastUse: a higher number means used later.
  uint64_t uses_ = 0;
};

}  // namespace

void BuildSceneFromFile(Engine& engine, const std::filesystem::path& file, const std::string& displayName) {
  // Held until Load returns, since the loader's pending components point into this tree.
  const std::shared_ptr<const Json> scene = ParsedScenes::Instance().Parse(file, displayName);
  SceneLoader(engine, displayName).Load(*scene);
}

void RegisterContentScenes(Engine& engine, const GameContent& content) {
  for (const std::string& name : content.scenes) {
    std::filesystem::path file = content.SceneFile(name);
    std::string display = SceneFileName(name);
    // Path and display name are copied into the builder, so `content` may be gone when the scene
    // loads. The file is first opened when the builder runs, not here.
    engine.RegisterScene(name, [file, display](Engine& e) { BuildSceneFromFile(e, file, display); });
  }
}

namespace {
SceneUses CheckScene(const Json& scene, const std::string& displayName) {
  // While it lives, this is the engine Engine::Current() gives.
  Engine scratch;
  SceneUses uses;
  scratch.DryBuild([&](Engine& e) {
    SceneLoader loader(e, displayName);
    loader.Load(scene);
    // Collected inside the builder, because DryBuild discards the objects as soon as it returns.
    uses.sceneNames = loader.SceneNames();
    uses.pictures = loader.PictureNames();
  });
  return uses;
}
}  // namespace

// Parses the given text directly and keeps nothing in ParsedScenes.
SceneUses CheckSceneText(const std::string& text, const std::string& displayName) {
  return CheckScene(ParseScene(text, displayName), displayName);
}

// Goes through ParsedScenes, so a load that follows the check need not parse an unchanged file
// again.
SceneUses CheckSceneFile(const std::filesystem::path& file, const std::string& displayName) {
  return CheckScene(*ParsedScenes::Instance().Parse(file, displayName), displayName);
}

void LookAtSceneFile(const std::filesystem::path& file, const std::string& displayName,
                     const std::function<void(Engine&, const std::vector<GameObject*>& roots)>& look) {
  const std::shared_ptr<const Json> scene = ParsedScenes::Instance().Parse(file, displayName);
  Engine scratch;
  scratch.DryBuild([&](Engine& e) {
    SceneLoader loader(e, displayName);
    loader.Load(*scene);
    // Called before the build is discarded: the engine, the roots and what hangs from them are
    // good during the call and must not be kept after it. Templates are not among the roots.
    look(e, loader.roots());
  });
}

SceneUses GameContent::CheckScene(const std::string& name) const {
  // Asked first, so a scene file that exists but is not listed is refused as well.
  if (!Lists(name)) throw ContentError(NotListed(name));
  return CheckSceneFile(SceneFile(name), SceneFileName(name));
}

}  // namespace platform
