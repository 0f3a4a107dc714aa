#pragma once
// Component classes described as data. Each class declares, once and beside
// itself, its settings, the state values it lets others read, and the
// operations that can be called by name (named messages, button wiring, the
// scenario `call` step):
//
//   class Timer : public platform::Behaviour {
//     KB_COMPONENT(Timer)
//    public:
//     float timeLeft = 0;
//     void StartTimer(float time);
//   };
//   void Timer::Describe(platform::TypeBuilder<Timer>& t) {
//     t.Readable("timeLeft", &Timer::timeLeft);
//     t.Message("StartTimer", &Timer::StartTimer);
//   }
//
// A setting is loaded from scene files, copied with templates, readable and
// writable; a readable value is only read.
//
// An operation declared with Message that takes no argument and returns
// something a Value holds (bool, a number, an enumeration, a text, Vec2,
// Vec3, Color, an object) is readable as well, under its own name, unless a
// field of that name is declared: reading it calls the operation. Whole
// numbers read as int, other numbers as float, Vec2 as [x, y, 0]. An
// operation returning anything else stays callable but is not readable;
// that is decided when the class is compiled.
//
// An operation without argument that returns a Routine is a waiting routine:
// called by name (a button, a message, a script's `call`) it starts as a
// routine on its component, like StartRoutine(Op()).
//
// A setting that names a scene is declared as one, so that the content check
// finds every scene a scene file uses without a list of setting names:
//   t.SceneName("exitScene", &Door::exitScene);  // a text
//   t.SceneName("routes", &Door::routes);        // a list of texts
//   t.SceneMessage("Travel", &Door::Travel);     // its text argument
// A listener wired with an argument to an operation declared with
// SceneMessage ("/Gate#Door.Travel(harbour)") names that scene too.
//
// A setting that names a picture needs no such word: its member's type says
// so (`const Sprite*`, `const Texture*`, lists and records of them), and the
// content check finds every picture a scene file names through it.
//
// A number setting (or each number of a vector setting) may be given the
// range of values it can hold; the scene loader and the scenario `set` step
// refuse a value outside it, naming the range:
//   t.Setting("mass", &RigidBody::mass, Range::Above(0, 1e6));   // 0 < mass <= 1e6
//   t.Setting("alpha", &GroupOpacity::alpha, Range::Between(0, 1));
// Colours are always from 0 to 1 (fields.h).

#include <cstring>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/core/value.h"

namespace platform {

class SceneLoadContext;
class CloneMap;
class Transform;

enum class ArgKind { None, Bool, Int, Float, String, Object, Placement };
std::string_view ToString(ArgKind kind);

// A message name looked up once: operations are found by a small number
// instead of by comparing texts, so a hot sender keeps one as a static.
class MessageName {
 public:
  MessageName() = default;
  explicit MessageName(std::string_view name);  // the name's number, made if new
  // The name's number if some operation is declared with it; none otherwise
  // (and then nobody can answer). `text` is kept for error lines.
  static MessageName Find(std::string_view name, std::string_view text);
  uint32_t id() const { return id_; }
  std::string text() const;
  friend bool operator==(MessageName a, MessageName b) { return a.id_ == b.id_; }

 private:
  uint32_t id_ = 0;
  std::string_view unknownText_;
};

// The position in Value::Storage of a value of each kind.
constexpr uint8_t StorageIndexOf(ArgKind kind) {
  constexpr uint8_t kIndexOf[] = {0, 1, 2, 3, 4, 7, 7};
  return kIndexOf[static_cast<size_t>(kind)];
}

struct MessageInfo {
  // Calls the operation; the argument has already been converted to `arg`'s
  // kind (see ConvertArg). A plain function and the operation's member
  // pointer, rather than a std::function, keep a named message cheap.
  using Thunk = void (*)(const MessageInfo&, Component&, const Value&);
  // Calls an operation without argument and gives its result as a Value;
  // null when the operation is not readable.
  using Reader = Value (*)(const MessageInfo&, const Component&);

  template <class Op>
  MessageInfo(std::string n, ArgKind a, Thunk t, Op op)
      : name(std::move(n)), id(MessageName(name)), arg(a), thunk(t) {
    static_assert(sizeof(Op) <= sizeof(operation), "member pointers fit in two words");
    std::memcpy(operation, &op, sizeof(Op));
  }
  void invoke(Component& c, const Value& v) const { thunk(*this, c, v); }
  template <class Op> Op As() const {
    Op op;
    std::memcpy(&op, operation, sizeof(Op));
    return op;
  }

  std::string name;
  MessageName id;
  ArgKind arg = ArgKind::None;
  bool argIsSceneName = false;  // declared with SceneMessage
  Thunk thunk;
  Reader read = nullptr;
  alignas(void*) unsigned char operation[2 * sizeof(void*)] = {};
};

// The values a number may take: from `lowest` (or above it, when
// `aboveLowest`) up to `highest`.
struct Range {
  double lowest = 0;
  double highest = 0;
  bool aboveLowest = false;

  static constexpr Range Between(double lowest, double highest) { return {lowest, highest, false}; }
  static constexpr Range Above(double lowest, double highest) { return {lowest, highest, true}; }
  bool Holds(double value) const { return (aboveLowest ? value > lowest : value >= lowest) && value <= highest; }
  // "from 0 to 1", "above 0, at most 1000000"
  std::string Text() const;
};

// The largest a thing in the world may be (a box, a view's reach), in metres,
// and an interface (a canvas), in interface units.
inline constexpr double kMostWorldSize = 100000;
inline constexpr double kMostInterfaceSize = 100000;

// Called with each scene name a value holds; `key` is its place inside the
// value: "" for a text, "[2]" for the third name of a list or a listener.
using SceneNameVisitor = std::function<void(const std::string& key, const std::string& name)>;
// Called with each picture a value names: `key` as for scene names, `folder`
// the content folder its file is in ("sprites", "textures").
using PictureVisitor = std::function<void(const std::string& key, const std::string& folder, const std::string& name)>;

struct FieldInfo {
  std::string name;
  bool isSetting = false;  // loadable, copied with templates, writable
  std::string typeName;    // for error messages: "float", "list of objects", ...
  std::function<Value(const Component&)> read;
  std::function<void(Component&, const Value&)> write;  // empty when not writable
  std::function<void(Component&, const nlohmann::json&, SceneLoadContext&)> load;
  std::function<void(Component& to, const Component& from, const CloneMap&)> copy;
  // Empty unless the field can hold scene names.
  std::function<void(const Component&, const SceneNameVisitor&)> sceneNames;
  // Empty unless the field can hold picture names.
  std::function<void(const Component&, const PictureVisitor&)> pictureNames;
  // The values a number setting may hold, when it is declared with one.
  std::optional<Range> range;
};

struct ComponentType {
  std::string name;
  const ComponentType* base = nullptr;
  // From 1, in the order the types were first described; 0 for none.
  uint32_t number = 0;
  std::function<std::unique_ptr<Component>()> create;
  uint32_t callbacks = 0;
  std::vector<FieldInfo> fields;
  std::vector<MessageInfo> messages;

  // Own declarations first, then those of the base classes.
  const MessageInfo* FindMessage(std::string_view message) const;
  // By the name's number: one look into the type's dispatch table once the
  // type is described (a derived operation hides its base's of that name).
  const MessageInfo* FindMessage(MessageName message) const {
    if (dispatchReady) return message.id() < dispatch.size() ? dispatch[message.id()] : nullptr;
    return FindDeclared(message);
  }
  const MessageInfo* FindDeclared(MessageName message) const {
    for (const ComponentType* t = this; t; t = t->base)
      for (const MessageInfo& info : t->messages)
        if (info.id == message) return &info;
    return nullptr;
  }
  // Fills `dispatch` from the declarations; the messages must not move after.
  void BuildDispatch();
  std::vector<const MessageInfo*> dispatch;  // by message number, up to the largest declared
  bool dispatchReady = false;
  const FieldInfo* FindField(std::string_view field) const;
  // True for this type and every type it derives from, by name.
  bool Is(std::string_view typeName) const;
  template <class F> void ForEachField(F&& f) const {
    for (const ComponentType* t = this; t; t = t->base)
      for (const FieldInfo& field : t->fields) f(field);
  }
  // Every scene a component of this type names, as its fields hold them now
  // (after loading, so defaults count): `key` is the field's name with the
  // place inside it ("exitScene", "routes[2]", "onClick[0]"). An empty
  // name names no scene and is skipped.
  void ForEachSceneName(const Component& component, const SceneNameVisitor& visit) const;
  // Every picture it names, the same way ("sprite", "mission[2].missionBrief").
  void ForEachPictureName(const Component& component, const PictureVisitor& visit) const;
};

// Converts a message argument to the kind an operation declares; false when
// it cannot be converted (a text where a number is wanted, say).
bool ConvertArg(const Value& in, ArgKind kind, Value& out);
// True when `in` is already of the kind an operation takes.
inline bool ArgFits(const Value& in, ArgKind kind) {
  return kind == ArgKind::None || in.storage().index() == StorageIndexOf(kind);
}

// ---------------------------------------------------------------------------
// Field codecs: how a member type is loaded, read, written and copied.
// Specialised in fields.h for every supported type. A codec whose values can
// name scenes also has ForEachSceneName(const M&, const SceneNameVisitor&),
// and one whose values can name pictures ForEachPictureName(const M&,
// const PictureVisitor&).
template <class M, class = void> struct FieldCodec;
// The member types a SceneName setting may have (fields.h).
template <class M> struct SceneNameCodec;

template <class T> class TypeBuilder;

// Enumerations and records describe themselves the same way.
struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> values;
  const std::string* NameOf(int value) const;
  bool ValueOf(std::string_view name, int& value) const;
};

// An enumeration describes itself with KB_ENUM beside its declaration, in its
// own namespace:  KB_ENUM(Market, {"GooglePlay", 0}, {"Amazon", 1})
template <class E> const EnumInfo& EnumOf() { return KbEnumInfo(E{}); }

namespace detail {

// Whether every number of a setting's value lies in the range.
template <class M> bool WithinRange(const M& value, const Range& range) {
  if constexpr (std::is_arithmetic_v<M>) return range.Holds(static_cast<double>(value));
  else if constexpr (std::is_same_v<M, Vec2>) return range.Holds(value.x) && range.Holds(value.y);
  else if constexpr (std::is_same_v<M, Vec3>) return range.Holds(value.x) && range.Holds(value.y) && range.Holds(value.z);
  else static_assert(sizeof(M) == 0, "a range is for a number or a vector");
}

// A value as a range message shows it: "-5", "[0, 0]".
template <class M> std::string RangedText(const M& value) {
  if constexpr (std::is_same_v<M, Vec2>) return "[" + Value(value.x).ToString() + ", " + Value(value.y).ToString() + "]";
  else return Value(value).ToString();
}

// "-5 is outside the range of fontSize: from 1 to 1000"
std::string OutOfRangeText(const std::string& value, const std::string& setting, const Range& range, bool vector);
// Fails the load that `ctx` reads (fields.h, which the type's source includes).
[[noreturn]] void FailLoad(SceneLoadContext& ctx, const std::string& problem);

template <class T, class = void> struct HasDescribe : std::false_type {};
template <class T>
struct HasDescribe<T, std::void_t<decltype(T::Describe(std::declval<TypeBuilder<T>&>()))>> : std::true_type {};

template <class T> uint32_t CallbacksOf() {
  uint32_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) mask |= kCallsPhysicsStep;
  if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) mask |= kCallsFrame;
  if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>) mask |= kCallsLateFrame;
  if constexpr (!std::is_same_v<decltype(&T::OnInterfacePass), void (Component::*)()>) mask |= kCallsInterfacePass;
  if constexpr (!std::is_same_v<decltype(&T::OnFirstFrame), void (Component::*)()>) mask |= kCallsFirstFrame;
  return mask;
}

template <class A> constexpr ArgKind ArgKindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else if constexpr (std::is_enum_v<D> || std::is_same_v<D, int>) return ArgKind::Int;
  else if constexpr (std::is_floating_point_v<D>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) return ArgKind::String;
  else if constexpr (std::is_same_v<D, GameObject*>) return ArgKind::Object;
  else if constexpr (std::is_same_v<D, Transform*>) return ArgKind::Placement;
  else static_assert(sizeof(D) == 0, "a named message takes bool, int, float, string, object or placement");
}

Transform* PlacementOf(const Value& value);

template <class A> A ArgFrom(const Value& value) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return value.AsBool();
  else if constexpr (std::is_enum_v<D>) return static_cast<D>(value.AsInt());
  else if constexpr (std::is_same_v<D, int>) return value.AsInt();
  else if constexpr (std::is_floating_point_v<D>) return static_cast<D>(value.AsFloat());
  else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) return value.AsString();
  else if constexpr (std::is_same_v<D, GameObject*>) return value.AsObject();
  else if constexpr (std::is_same_v<D, Transform*>) return PlacementOf(value);
}

void RegisterTypeByName(const ComponentType& type);

// What a call by name does with an operation's result: a routine starts on
// the component, anything else is dropped.
template <class R> void Finish(Component& c, R&& result) {
  if constexpr (std::is_same_v<std::remove_cvref_t<R>, Routine>) c.StartRoutine(std::move(result));
  else (void)result;
}

template <class Op> struct OperationTraits;
template <class C, class R> struct OperationTraits<R (C::*)()> {
  using Arg = void;
  using Result = R;
  static constexpr ArgKind kKind = ArgKind::None;
};
template <class C, class R> struct OperationTraits<R (C::*)() const> {
  using Arg = void;
  using Result = R;
  static constexpr ArgKind kKind = ArgKind::None;
};
template <class C, class R, class A> struct OperationTraits<R (C::*)(A)> {
  using Arg = A;
  using Result = R;
  static constexpr ArgKind kKind = ArgKindOf<A>();
};

template <class E, class = void> struct HasEnumInfo : std::false_type {};
template <class E> struct HasEnumInfo<E, std::void_t<decltype(KbEnumInfo(E{}))>> : std::true_type {};

// Whether an operation's result can be read as a Value.
template <class R> constexpr bool IsReadableResult() {
  using D = std::remove_cvref_t<R>;
  return std::is_arithmetic_v<D> || std::is_enum_v<D> || std::is_same_v<D, std::string> ||
         std::is_same_v<D, std::string_view> || std::is_same_v<D, const char*> || std::is_same_v<D, Vec2> ||
         std::is_same_v<D, Vec3> || std::is_same_v<D, Color> || std::is_same_v<D, GameObject*> ||
         std::is_same_v<D, const GameObject*> || std::is_same_v<D, Value>;
}

template <class R> Value ResultValue(const R& result) {
  using D = std::remove_cvref_t<R>;
  if constexpr (std::is_same_v<D, bool>) return Value(result);
  else if constexpr (std::is_enum_v<D>) {
    if constexpr (HasEnumInfo<D>::value) return Value::Enum(static_cast<int>(result), &EnumOf<D>());
    else return Value(static_cast<int>(result));
  } else if constexpr (std::is_integral_v<D>) return Value(static_cast<int>(result));
  else if constexpr (std::is_floating_point_v<D>) return Value(static_cast<float>(result));
  else if constexpr (std::is_same_v<D, std::string_view>) return Value(std::string(result));
  else if constexpr (std::is_same_v<D, const char*>) return Value(std::string(result ? result : ""));
  else if constexpr (std::is_same_v<D, Vec2>) return Value(Vec3{result.x, result.y, 0});
  else if constexpr (std::is_same_v<D, const GameObject*>) return Value(const_cast<GameObject*>(result));
  else return Value(result);
}

// Components are never const objects, so reading may call an operation that
// is not marked const.
uint32_t NextTypeNumber();

template <class T> T& ReadTarget(const Component& c) { return const_cast<T&>(static_cast<const T&>(c)); }

// After a class has described itself: its readable operations become
// readable values, where no field of that name is declared.
void AddReadableOperations(ComponentType& type);

}  // namespace detail

template <class T> const ComponentType& TypeOf();

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  // Fields and messages of a described base class are inherited.
  template <class B> TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    type_.base = &TypeOf<B>();
    return *this;
  }

  template <class M> TypeBuilder& Setting(std::string name, M T::*member) {
    return AddField<M>(std::move(name), member, true);
  }

  // A number setting, or a vector setting, whose every number lies in `range`.
  template <class M> TypeBuilder& Setting(std::string name, M T::*member, Range range) {
    AddField<M>(name, member, true);
    FieldInfo& field = type_.fields.back();
    field.range = range;
    constexpr bool kVector = !std::is_arithmetic_v<M>;
    field.load = [member, name, range](Component& c, const nlohmann::json& j, SceneLoadContext& ctx) {
      M value{};
      FieldCodec<M>::Load(value, j, ctx);
      if (!detail::WithinRange(value, range))
        detail::FailLoad(ctx, detail::OutOfRangeText(detail::RangedText(value), name, range, kVector));
      static_cast<T&>(c).*member = value;
    };
    field.write = [member, name, range](Component& c, const Value& v) {
      M value = static_cast<const T&>(c).*member;
      FieldCodec<M>::Write(value, v);
      if (!detail::WithinRange(value, range))
        throw std::invalid_argument(detail::OutOfRangeText(detail::RangedText(value), name, range, kVector));
      static_cast<T&>(c).*member = value;
    };
    return *this;
  }

  template <class M> TypeBuilder& Readable(std::string name, M T::*member) {
    return AddField<M>(std::move(name), member, false);
  }

  // A setting whose text (or list of texts) names a scene to load.
  template <class M> TypeBuilder& SceneName(std::string name, M T::*member) {
    AddField<M>(std::move(name), member, true);
    type_.fields.back().sceneNames = [member](const Component& c, const SceneNameVisitor& visit) {
      SceneNameCodec<M>::ForEach(static_cast<const T&>(c).*member, visit);
    };
    return *this;
  }

  // A readable value computed by a function.
  template <class F> TypeBuilder& Readable(std::string name, F getter) {
    FieldInfo field;
    field.name = std::move(name);
    field.typeName = "value";
    field.read = [getter](const Component& c) { return Value(getter(static_cast<const T&>(c))); };
    type_.fields.push_back(std::move(field));
    return *this;
  }

  TypeBuilder& Message(std::string name, void (T::*op)()) { return AddMessage<void>(std::move(name), op); }

  template <class A> TypeBuilder& Message(std::string name, void (T::*op)(A)) {
    using Op = void (T::*)(A);
    type_.messages.emplace_back(
        std::move(name), detail::ArgKindOf<A>(),
        +[](const MessageInfo& m, Component& c, const Value& v) { (static_cast<T&>(c).*m.As<Op>())(detail::ArgFrom<A>(v)); },
        op);
    return *this;
  }

  // An operation whose text argument names a scene to load.
  template <class A> TypeBuilder& SceneMessage(std::string name, void (T::*op)(A)) {
    static_assert(detail::ArgKindOf<A>() == ArgKind::String, "a scene is named by a text");
    Message(std::move(name), op);
    type_.messages.back().argIsSceneName = true;
    return *this;
  }

  // The same with the operation as a template argument: the call goes
  // straight to it, which is what a message sent many times a frame wants.
  template <auto Op> TypeBuilder& Message(std::string name) {
    using Traits = detail::OperationTraits<decltype(Op)>;
    using A = typename Traits::Arg;
    type_.messages.emplace_back(
        std::move(name), Traits::kKind,
        +[](const MessageInfo&, Component& c, const Value& v) {
          if constexpr (!std::is_void_v<A>) (static_cast<T&>(c).*Op)(detail::ArgFrom<A>(v));
          else if constexpr (std::is_void_v<typename Traits::Result>) (static_cast<T&>(c).*Op)();
          else detail::Finish(c, (static_cast<T&>(c).*Op)());
        },
        Op);
    using R = typename Traits::Result;
    if constexpr (std::is_void_v<A> && detail::IsReadableResult<R>()) {
      type_.messages.back().read = +[](const MessageInfo&, const Component& c) {
        return detail::ResultValue((detail::ReadTarget<T>(c).*Op)());
      };
    }
    return *this;
  }

  // Operations that return something are callable too; the result is dropped
  // by a call and given by a read.
  template <class R> TypeBuilder& Message(std::string name, R (T::*op)()) { return AddMessage<R>(std::move(name), op); }
  template <class R> TypeBuilder& Message(std::string name, R (T::*op)() const) { return AddMessage<R>(std::move(name), op); }

 private:
  template <class R, class Op> TypeBuilder& AddMessage(std::string name, Op op) {
    type_.messages.emplace_back(
        std::move(name), ArgKind::None,
        +[](const MessageInfo& m, Component& c, const Value&) {
          if constexpr (std::is_void_v<R>) (static_cast<T&>(c).*m.As<Op>())();
          else detail::Finish(c, (static_cast<T&>(c).*m.As<Op>())());
        },
        op);
    if constexpr (detail::IsReadableResult<R>()) {
      type_.messages.back().read = +[](const MessageInfo& m, const Component& c) {
        return detail::ResultValue((detail::ReadTarget<T>(c).*m.As<Op>())());
      };
    }
    return *this;
  }

  template <class M> TypeBuilder& AddField(std::string name, M T::*member, bool isSetting) {
    using Codec = FieldCodec<M>;
    FieldInfo field;
    field.name = std::move(name);
    field.isSetting = isSetting;
    field.typeName = Codec::TypeName();
    field.read = [member](const Component& c) { return Codec::Read(static_cast<const T&>(c).*member); };
    if (isSetting) {
      field.write = [member](Component& c, const Value& v) { Codec::Write(static_cast<T&>(c).*member, v); };
      field.load = [member](Component& c, const nlohmann::json& j, SceneLoadContext& ctx) {
        Codec::Load(static_cast<T&>(c).*member, j, ctx);
      };
      field.copy = [member](Component& to, const Component& from, const CloneMap& map) {
        Codec::Copy(static_cast<T&>(to).*member, static_cast<const T&>(from).*member, map);
      };
    }
    if constexpr (requires(const M& m, const SceneNameVisitor& visit) { Codec::ForEachSceneName(m, visit); }) {
      field.sceneNames = [member](const Component& c, const SceneNameVisitor& visit) {
        Codec::ForEachSceneName(static_cast<const T&>(c).*member, visit);
      };
    }
    if constexpr (requires(const M& m, const PictureVisitor& visit) { Codec::ForEachPictureName(m, visit); }) {
      field.pictureNames = [member](const Component& c, const PictureVisitor& visit) {
        Codec::ForEachPictureName(static_cast<const T&>(c).*member, visit);
      };
    }
    type_.fields.push_back(std::move(field));
    return *this;
  }

  ComponentType& type_;
};

template <class T> const ComponentType& TypeOf() {
  static ComponentType type = [] {
    ComponentType t;
    t.name = std::string(T::kTypeName);
    t.number = detail::NextTypeNumber();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      t.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    t.callbacks = detail::CallbacksOf<T>();
    if constexpr (detail::HasDescribe<T>::value) {
      TypeBuilder<T> builder(t);
      T::Describe(builder);
      detail::AddReadableOperations(t);
    }
    return t;
  }();
  // Built on the type where it stays, so the table points into its own messages.
  static const bool dispatchBuilt = (type.BuildDispatch(), true);
  (void)dispatchBuilt;
  return type;
}

// Makes a type known by name to scene files and scenario steps.
template <class T> void RegisterType() { detail::RegisterTypeByName(TypeOf<T>()); }
const ComponentType* FindType(std::string_view name);
// True when a type known by name is called `name` or derives from a type
// called so (a base class such as "Graphic" is not registered itself).
bool NamesAType(std::string_view name);

}  // namespace platform

// Inside a component class: its name and its description.
#define KB_COMPONENT(Name)                                          \
 public:                                                            \
  static constexpr std::string_view kTypeName = #Name;              \
  static void Describe(::platform::TypeBuilder<Name>& type);        \
                                                                    \
 private:

#define KB_ENUM(E, ...)                                             \
  inline const ::platform::EnumInfo& KbEnumInfo(E) {                \
    static const ::platform::EnumInfo info{#E, {__VA_ARGS__}};      \
    return info;                                                    \
  }

// A component without fields or messages of its own.
#define KB_COMPONENT_PLAIN(Name)                                    \
 public:                                                            \
  static constexpr std::string_view kTypeName = #Name;              \
                                                                    \
 private:
