/*
 * Holds the run-time side of the component descriptions: numbering message names, searching a
 * type's fields and messages, converting arguments, and finding types by name. Message names share
 * one table, so equal names get equal numbers in every type, and a type's dispatch table is
 * indexed by those numbers. Searches by name walk from the type itself up its base chain and stop
 * at the first match, which is how a derived declaration hides an inherited one. TypeOf describes
 * a type, adds its readable operations and then builds the dispatch table, in that order; the
 * table and the registry keep plain pointers into those static types.
 */
#include "platform/core/type.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "platform/core/game_object.h"

namespace platform {

std::string_view ToString(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Bool: return "a bool";
    case ArgKind::Int: return "an int";
    case ArgKind::Float: return "a float";
    case ArgKind::String: return "a string";
    case ArgKind::Object: return "an object";
    case ArgKind::Placement: return "a placement";
  }
  return "?";
}

namespace {

// 1000000, 0.5, 1e-06: whole numbers in digits.
std::string NumberText(double v) {
  char text[32];
  // %g alone would turn 1000000 into 1e+06, so whole numbers take the first form. The 1e15 limit
  // keeps the digits well within the buffer; 1e15 itself prints as 1e+15.
  if (v == std::floor(v) && std::fabs(v) < 1e15) std::snprintf(text, sizeof text, "%.0f", v);
  else std::snprintf(text, sizeof text, "%g", v);
  return text;
}

}  // namespace

std::string Range::Text() const {
  return (aboveLowest ? "above " + NumberText(lowest) + ", at most " : "from " + NumberText(lowest) + " to ") +
         NumberText(highest);
}

namespace detail {
std::string OutOfRangeText(const std::string& value, const std::string& setting, const Range& range, bool vector) {
  return value + " is outside the range of " + setting + ": " + (vector ? "each number " : "") +
         range.Text();
}
}  // namespace detail

namespace {
// Together with std::equal_to<>, lets the map be searched with a string_view without building a
// std::string.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct MessageNames {
  std::unordered_map<std::string, uint32_t, TextHash, std::equal_to<>> ids;
  // Slot 0 is taken from the start, so the first name gets number 1 and 0 can mean no name.
  std::vector<std::string> texts = {""};
};
MessageNames& Names() {
  static MessageNames names;
  return names;
}
}  // namespace

MessageName::MessageName(std::string_view name) {
  MessageNames& names = Names();
  // The number offered is the index the text will have in `texts`; a name already present keeps
  // its old one. Both containers must grow together for text() to work.
  auto [it, made] = names.ids.try_emplace(std::string(name), static_cast<uint32_t>(names.texts.size()));
  if (made) names.texts.emplace_back(name);
  id_ = it->second;
}

MessageName MessageName::Find(std::string_view name, std::string_view text) {
  MessageName found;
  const MessageNames& names = Names();
  auto it = names.ids.find(name);
  if (it != names.ids.end()) found.id_ = it->second;
  // Only a view is kept, so the caller's text must outlive the result if text() is called on a
  // name that was not found.
  found.unknownText_ = text;
  return found;
}

std::string MessageName::text() const { return id_ ? Names().texts[id_] : std::string(unknownText_); }

const MessageInfo* ComponentType::FindMessage(std::string_view message) const {
  for (const ComponentType* t = this; t; t = t->base)
    for (const MessageInfo& info : t->messages)
      if (info.name == message) return &info;
  return nullptr;
}

void ComponentType::BuildDispatch() {
  uint32_t largest = 0;
  for (const ComponentType* t = this; t; t = t->base)
    for (const MessageInfo& info : t->messages) largest = std::max(largest, info.id.id());
  // Numbers 3 and 7 give eight slots, the unused ones null. A type without messages still gets
  // slot 0, which answers null for an unknown name.
  dispatch.assign(largest + 1, nullptr);
  // Own declarations first, then the bases': the first found answers.
  for (const ComponentType* t = this; t; t = t->base)
    for (const MessageInfo& info : t->messages)
      if (!dispatch[info.id.id()]) dispatch[info.id.id()] = &info;
  dispatchReady = true;
}

const FieldInfo* ComponentType::FindField(std::string_view field) const {
  for (const ComponentType* t = this; t; t = t->base)
    for (const FieldInfo& info : t->fields)
      if (info.name == field) return &info;
  return nullptr;
}

void ComponentType::ForEachSceneName(const Component& component, const SceneNameVisitor& visit) const {
  ForEachField([&](const FieldInfo& field) {
    if (!field.sceneNames) return;
    field.sceneNames(component, [&](const std::string& key, const std::string& scene) {
      if (!scene.empty()) visit(field.name + key, scene);
    });
  });
}

void ComponentType::ForEachPictureName(const Component& component, const PictureVisitor& visit) const {
  ForEachField([&](const FieldInfo& field) {
    if (!field.pictureNames) return;
    field.pictureNames(component, [&](const std::string& key, const std::string& folder, const std::string& picture) {
      if (!picture.empty()) visit(field.name + key, folder, picture);
    });
  });
}

bool ComponentType::Is(std::string_view typeName) const {
  for (const ComponentType* t = this; t; t = t->base)
    if (t->name == typeName) return true;
  return false;
}

// On failure `out` keeps its old value, since each conversion finishes before the assignment.
bool ConvertArg(const Value& in, ArgKind kind, Value& out) {
  try {
    switch (kind) {
      case ArgKind::None: out = Value(); return true;
      case ArgKind::Bool: out = Value(in.AsBool()); return true;
      case ArgKind::Int: out = Value(in.AsInt()); return true;
      case ArgKind::Float: out = Value(in.AsFloat()); return true;
      case ArgKind::String:
        if (in.IsString()) out = in;
        else if (in.IsNumber() || in.IsBool()) out = Value(in.ToString());
        else return false;
        return true;
      case ArgKind::Object:
      // A placement travels as its object; PlacementOf takes the transform from it when the
      // operation is called.
      case ArgKind::Placement: out = Value(in.AsObject()); return true;
    }
  } catch (const std::invalid_argument&) {
  }
  return false;
}

const std::string* EnumInfo::NameOf(int value) const {
  for (const auto& [n, v] : values)
    if (v == value) return &n;
  return nullptr;
}

// `value` is left untouched when the name is unknown.
bool EnumInfo::ValueOf(std::string_view valueName, int& value) const {
  for (const auto& [n, v] : values)
    if (n == valueName) {
      value = v;
      return true;
    }
  return false;
}

namespace detail {

Transform* PlacementOf(const Value& value) {
  GameObject* o = value.AsObject();
  return o ? &o->transform() : nullptr;
}

std::map<std::string, const ComponentType*, std::less<>>& Registry() {
  static std::map<std::string, const ComponentType*, std::less<>> registry;
  return registry;
}

uint32_t NextTypeNumber() {
  static std::atomic<uint32_t> last{0};
  return ++last;
}

// Registering a second type under the same name replaces the first.
void RegisterTypeByName(const ComponentType& type) { Registry()[type.name] = &type; }

void AddReadableOperations(ComponentType& type) {
  for (const MessageInfo& message : type.messages) {
    // FindField also searches the bases, so an inherited field of that name counts as declared. It
    // sees fields added by this loop too, so a repeated message name adds one field.
    if (!message.read || type.FindField(message.name)) continue;
    FieldInfo field;
    field.name = message.name;
    field.typeName = "value";
    // The message is captured by copy, so the reader does not depend on where the type's message
    // list lies.
    field.read = [message](const Component& c) { return message.read(message, c); };
    type.fields.push_back(std::move(field));
  }
}

}  // namespace detail

const ComponentType* FindType(std::string_view name) {
  auto& registry = detail::Registry();
  auto it = registry.find(name);
  return it == registry.end() ? nullptr : it->second;
}

bool NamesAType(std::string_view name) {
  for (const auto& [registered, type] : detail::Registry())
    if (type->Is(name)) return true;
  return false;
}

}  // namespace platform
