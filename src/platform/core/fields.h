#pragma once
// How each kind of setting is loaded from a scene file, copied with a
// template, read and written from outside. A component's Describe names its
// members; the member's type picks its codec here:
//   bool, int, float, double, std::string, Vec2, Vec3, Color, Quat (Euler
//   degrees in files), enumerations (KB_ENUM; by name or number), records
//   (a struct with `static void Describe(RecordBuilder<R>&)`), lists
//   (std::vector of any of these), references Ref<GameObject> ("/A/B" or
//   "template:Name"), Ref<Transform> ("/A/B") and Ref<T> of a component or
//   interface T ("/A/B#Type", or "/A/B" for the first component of that kind).
// A setting declared with SceneName is a text or a list of texts, loaded as
// such; its codec here gives the scene names it holds to the content check.
// Numbers must fit the member they land in: a float within float's range, an
// int (and an enumeration given by number) a whole number within int's range,
// and an enumeration's number one of its values; anything else fails the load
// ("number out of range: 1e+39") rather than wrapping round or turning infinite.

#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/clone.h"
#include "platform/core/game_object.h"
#include "platform/core/type.h"
#include "platform/core/value.h"

namespace platform {

using Json = nlohmann::json;

// What a codec may ask of the scene loader while it reads one value.
class SceneLoadContext {
 public:
  virtual ~SceneLoadContext() = default;
  // Fails the load with the file, the object path and the key being read.
  [[noreturn]] virtual void Fail(const std::string& problem) = 0;
  // Enters a nested key (a list index, a record field) for error messages.
  virtual void PushKey(const std::string& key) = 0;
  virtual void PopKey() = 0;
  // "/A/B" or "template:Name"; fails on a reference that finds nothing.
  virtual GameObject* ResolveObject(const std::string& reference) = 0;
  // "/A/B#Type" names the component; "/A/B" takes the first component that
  // `accepts`. Fails when nothing fits.
  virtual Component* ResolveComponent(const std::string& reference, const std::string& wanted,
                                      const std::function<bool(Component&)>& accepts) = 0;
  virtual World& world() = 0;
};

namespace json_access {
// Light accessors, so that component sources need not include the JSON library.
bool IsBool(const Json& j);
bool IsNumber(const Json& j);
bool IsInteger(const Json& j);
bool IsString(const Json& j);
bool IsArray(const Json& j);
bool IsObject(const Json& j);
bool IsNull(const Json& j);
bool GetBool(const Json& j);
double GetNumber(const Json& j);
long long GetInteger(const Json& j);
std::string GetString(const Json& j);
size_t Size(const Json& j);
const Json& At(const Json& j, size_t index);
const Json* Member(const Json& j, const std::string& key);
std::vector<std::string> Keys(const Json& j);
std::string Dump(const Json& j);
}  // namespace json_access

// Loads a fixed-size array of numbers ([x, y, z] or [r, g, b, a]).
void LoadNumbers(const Json& j, SceneLoadContext& ctx, float* out, size_t count, const char* what);
// A number no larger than `largest` either way (float's range for a float).
double LoadRealNumber(const Json& j, SceneLoadContext& ctx, double largest);

template <class M, class> struct FieldCodec {
  static_assert(sizeof(M) == 0, "no field codec for this member type");
};

// ---- plain values ----------------------------------------------------------

template <> struct FieldCodec<bool> {
  static std::string TypeName() { return "true or false"; }
  static Value Read(bool v) { return Value(v); }
  static void Write(bool& m, const Value& v) { m = v.AsBool(); }
  static void Load(bool& m, const Json& j, SceneLoadContext& ctx) {
    if (!json_access::IsBool(j)) ctx.Fail("expected true or false, got " + json_access::Dump(j));
    m = json_access::GetBool(j);
  }
  static void Copy(bool& to, bool from, const CloneMap&) { to = from; }
};

template <> struct FieldCodec<int> {
  static std::string TypeName() { return "a whole number"; }
  static Value Read(int v) { return Value(v); }
  static void Write(int& m, const Value& v) { m = v.AsInt(); }
  static void Load(int& m, const Json& j, SceneLoadContext& ctx);
  static void Copy(int& to, int from, const CloneMap&) { to = from; }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static std::string TypeName() { return "a number"; }
  static Value Read(F v) { return Value(static_cast<float>(v)); }
  static void Write(F& m, const Value& v) { m = static_cast<F>(v.AsFloat()); }
  static void Load(F& m, const Json& j, SceneLoadContext& ctx) {
    m = static_cast<F>(LoadRealNumber(j, ctx, std::numeric_limits<F>::max()));
  }
  static void Copy(F& to, F from, const CloneMap&) { to = from; }
};

template <> struct FieldCodec<std::string> {
  static std::string TypeName() { return "a text"; }
  static Value Read(const std::string& v) { return Value(v); }
  static void Write(std::string& m, const Value& v) { m = v.IsString() ? v.AsString() : v.ToString(); }
  static void Load(std::string& m, const Json& j, SceneLoadContext& ctx) {
    if (!json_access::IsString(j)) ctx.Fail("expected a text, got " + json_access::Dump(j));
    m = json_access::GetString(j);
  }
  static void Copy(std::string& to, const std::string& from, const CloneMap&) { to = from; }
};

template <> struct FieldCodec<Vec3> {
  static std::string TypeName() { return "a vector [x, y, z]"; }
  static Value Read(Vec3 v) { return Value(v); }
  static void Write(Vec3& m, const Value& v) { m = v.AsVec3(); }
  static void Load(Vec3& m, const Json& j, SceneLoadContext& ctx) {
    float xyz[3];
    LoadNumbers(j, ctx, xyz, 3, "a vector [x, y, z]");
    m = {xyz[0], xyz[1], xyz[2]};
  }
  static void Copy(Vec3& to, Vec3 from, const CloneMap&) { to = from; }
};

template <> struct FieldCodec<Vec2> {
  static std::string TypeName() { return "a pair [x, y]"; }
  static Value Read(Vec2 v) { return Value(Vec3{v.x, v.y, 0}); }
  static void Write(Vec2& m, const Value& v) {
    Vec3 p = v.AsVec3();
    m = {p.x, p.y};
  }
  static void Load(Vec2& m, const Json& j, SceneLoadContext& ctx) {
    float xy[2];
    LoadNumbers(j, ctx, xy, 2, "a pair [x, y]");
    m = {xy[0], xy[1]};
  }
  static void Copy(Vec2& to, Vec2 from, const CloneMap&) { to = from; }
};

template <> struct FieldCodec<Color> {
  static std::string TypeName() { return "a colour [r, g, b, a]"; }
  static Value Read(Color v) { return Value(v); }
  // Each part is from 0 to 1; Write throws std::invalid_argument otherwise.
  static void Write(Color& m, const Value& v);
  static void Load(Color& m, const Json& j, SceneLoadContext& ctx);
  static void Copy(Color& to, Color from, const CloneMap&) { to = from; }
};

template <> struct FieldCodec<Quat> {
  static std::string TypeName() { return "Euler angles [x, y, z]"; }
  static Value Read(Quat q) { return Value(q.EulerAngles()); }
  static void Write(Quat& m, const Value& v) { m = Quat::Euler(v.AsVec3()); }
  static void Load(Quat& m, const Json& j, SceneLoadContext& ctx) {
    Vec3 e;
    FieldCodec<Vec3>::Load(e, j, ctx);
    m = Quat::Euler(e);
  }
  static void Copy(Quat& to, Quat from, const CloneMap&) { to = from; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string TypeName() { return "one of " + EnumOf<E>().name; }
  static Value Read(E v) { return Value::Enum(static_cast<int>(v), &EnumOf<E>()); }
  static void Write(E& m, const Value& v) {
    int value = 0;
    if (v.IsString() && EnumOf<E>().ValueOf(v.AsString(), value)) m = static_cast<E>(value);
    else m = static_cast<E>(v.AsInt());
  }
  static void Load(E& m, const Json& j, SceneLoadContext& ctx) {
    const EnumInfo& info = EnumOf<E>();
    int value = 0;
    if (json_access::IsString(j)) {
      if (!info.ValueOf(json_access::GetString(j), value))
        ctx.Fail("'" + json_access::GetString(j) + "' is not a value of " + info.name);
    } else if (json_access::IsInteger(j)) {
      FieldCodec<int>::Load(value, j, ctx);
      if (!info.NameOf(value)) ctx.Fail(std::to_string(value) + " is not a value of " + info.name);
    } else {
      ctx.Fail("expected a value of " + info.name + ", got " + json_access::Dump(j));
    }
    m = static_cast<E>(value);
  }
  static void Copy(E& to, E from, const CloneMap&) { to = from; }
};

// ---- references ------------------------------------------------------------

template <> struct FieldCodec<Ref<GameObject>> {
  static std::string TypeName() { return "an object path"; }
  static Value Read(const Ref<GameObject>& r) { return Value(r.get()); }
  static void Write(Ref<GameObject>& m, const Value& v) { m = v.AsObject(); }
  static void Load(Ref<GameObject>& m, const Json& j, SceneLoadContext& ctx);
  static void Copy(Ref<GameObject>& to, const Ref<GameObject>& from, const CloneMap& map) {
    GameObject* target = from.get();
    to = target ? static_cast<GameObject*>(map.MapOrSame(target)) : nullptr;
  }
};

template <> struct FieldCodec<Ref<Transform>> {
  static std::string TypeName() { return "an object path"; }
  static Value Read(const Ref<Transform>& r) { return Value(r ? &r->gameObject() : nullptr); }
  static void Write(Ref<Transform>& m, const Value& v) {
    GameObject* o = v.AsObject();
    m = o ? Ref<Transform>(&o->transform(), o->handle()) : Ref<Transform>();
  }
  static void Load(Ref<Transform>& m, const Json& j, SceneLoadContext& ctx);
  static void Copy(Ref<Transform>& to, const Ref<Transform>& from, const CloneMap& map) {
    Transform* t = from.get();
    if (!t) return to.reset();
    auto* o = static_cast<GameObject*>(map.MapOrSame(&t->gameObject()));
    to = Ref<Transform>(&o->transform(), o->handle());
  }
};

namespace detail {
std::string ComponentWanted(const std::type_info& type);
}

// A component, or an interface some component implements.
template <class T> struct FieldCodec<Ref<T>, std::enable_if_t<!std::is_same_v<T, GameObject> && !std::is_same_v<T, Transform>>> {
  static std::string TypeName() { return "a component path"; }
  static Value Read(const Ref<T>& r) {
    T* t = r.get();
    auto* keeper = static_cast<Component*>(Object::Resolve(r.keeper()));
    return Value(t && keeper ? &keeper->gameObject() : nullptr);
  }
  static void Write(Ref<T>& m, const Value& v) {
    GameObject* o = v.AsObject();
    m = nullptr;
    if (!o) return;
    for (const auto& c : o->components())
      if (T* t = dynamic_cast<T*>(c.get())) {
        m = Ref<T>(t, c->handle());
        return;
      }
    throw std::invalid_argument(o->Path() + " has no component of the wanted kind");
  }
  static void Load(Ref<T>& m, const Json& j, SceneLoadContext& ctx) {
    if (json_access::IsNull(j)) return m.reset();
    if (!json_access::IsString(j)) ctx.Fail("expected a component path, got " + json_access::Dump(j));
    Component* c = ctx.ResolveComponent(json_access::GetString(j), detail::ComponentWanted(typeid(T)),
                                        [](Component& candidate) { return dynamic_cast<T*>(&candidate) != nullptr; });
    m = Ref<T>(dynamic_cast<T*>(c), c->handle());
  }
  static void Copy(Ref<T>& to, const Ref<T>& from, const CloneMap& map) {
    if (!from) return to.reset();
    auto* keeper = static_cast<Component*>(map.MapOrSame(Object::Resolve(from.keeper())));
    to = Ref<T>(dynamic_cast<T*>(keeper), keeper->handle());
  }
};

// ---- lists -----------------------------------------------------------------

template <class X> struct FieldCodec<std::vector<X>> {
  static std::string TypeName() { return "a list of " + FieldCodec<X>::TypeName(); }
  static Value Read(const std::vector<X>& list) {
    std::string text = "[";
    for (size_t i = 0; i < list.size(); ++i) text += (i ? ", " : "") + FieldCodec<X>::Read(list[i]).ToString();
    return Value(text + "]");
  }
  static void Write(std::vector<X>&, const Value&) {
    throw std::invalid_argument("a list cannot be written from a script");
  }
  static void Load(std::vector<X>& m, const Json& j, SceneLoadContext& ctx) {
    if (!json_access::IsArray(j)) ctx.Fail("expected a list, got " + json_access::Dump(j));
    m.clear();
    const size_t n = json_access::Size(j);
    m.resize(n);
    for (size_t i = 0; i < n; ++i) {
      ctx.PushKey("[" + std::to_string(i) + "]");
      LoadElement(m[i], json_access::At(j, i), ctx);
      ctx.PopKey();
    }
  }
  static void Copy(std::vector<X>& to, const std::vector<X>& from, const CloneMap& map) {
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) CopyElement(to[i], from[i], map);
  }
  static void ForEachPictureName(const std::vector<X>& list, const PictureVisitor& visit)
    requires requires(const X& x, const PictureVisitor& v) { FieldCodec<X>::ForEachPictureName(x, v); }
  {
    for (size_t i = 0; i < list.size(); ++i)
      FieldCodec<X>::ForEachPictureName(list[i], [&](const std::string& key, const std::string& folder,
                                                     const std::string& name) {
        visit("[" + std::to_string(i) + "]" + key, folder, name);
      });
  }

 private:
  // std::vector<bool> hands out proxies, so elements go through a real bool.
  template <class E> static void LoadElement(E&& element, const Json& j, SceneLoadContext& ctx) {
    X value{};
    FieldCodec<X>::Load(value, j, ctx);
    element = std::move(value);
  }
  template <class E> static void CopyElement(E&& element, const X& from, const CloneMap& map) {
    X value{};
    FieldCodec<X>::Copy(value, from, map);
    element = std::move(value);
  }
};

// ---- scene names -----------------------------------------------------------

template <class M> struct SceneNameCodec {
  static_assert(sizeof(M) == 0, "a scene is named by a text or a list of texts");
};

template <> struct SceneNameCodec<std::string> {
  static void ForEach(const std::string& name, const SceneNameVisitor& visit) { visit("", name); }
};

template <> struct SceneNameCodec<std::vector<std::string>> {
  static void ForEach(const std::vector<std::string>& names, const SceneNameVisitor& visit) {
    for (size_t i = 0; i < names.size(); ++i) visit("[" + std::to_string(i) + "]", names[i]);
  }
};

// ---- records ---------------------------------------------------------------

template <class R> class RecordBuilder {
 public:
  struct FieldEntry {
    std::string name;
    std::function<void(R&, const Json&, SceneLoadContext&)> load;
    std::function<void(R&, const R&, const CloneMap&)> copy;
    std::function<Value(const R&)> read;
    std::function<void(const R&, const PictureVisitor&)> pictures;  // empty unless it can name pictures
  };
  template <class M> RecordBuilder& Field(std::string name, M R::*member) {
    fields.push_back({std::move(name),
                      [member](R& r, const Json& j, SceneLoadContext& ctx) { FieldCodec<M>::Load(r.*member, j, ctx); },
                      [member](R& to, const R& from, const CloneMap& map) {
                        FieldCodec<M>::Copy(to.*member, from.*member, map);
                      },
                      [member](const R& r) { return Value(FieldCodec<M>::Read(r.*member)); },
                      {}});
    if constexpr (requires(const M& m, const PictureVisitor& v) { FieldCodec<M>::ForEachPictureName(m, v); })
      fields.back().pictures = [member](const R& r, const PictureVisitor& visit) {
        FieldCodec<M>::ForEachPictureName(r.*member, visit);
      };
    return *this;
  }
  std::vector<FieldEntry> fields;
};

namespace detail {
template <class R, class = void> struct IsRecord : std::false_type {};
template <class R>
struct IsRecord<R, std::void_t<decltype(R::Describe(std::declval<RecordBuilder<R>&>()))>> : std::true_type {};

template <class R> const RecordBuilder<R>& RecordOf() {
  static const RecordBuilder<R> record = [] {
    RecordBuilder<R> r;
    R::Describe(r);
    return r;
  }();
  return record;
}
}  // namespace detail

template <class R> struct FieldCodec<R, std::enable_if_t<detail::IsRecord<R>::value>> {
  static std::string TypeName() { return "a record"; }
  static Value Read(const R& r) {
    std::string text = "{";
    bool first = true;
    for (const auto& field : detail::RecordOf<R>().fields) {
      text += (first ? "" : ", ") + field.name + ": " + field.read(r).ToString();
      first = false;
    }
    return Value(text + "}");
  }
  static void Write(R&, const Value&) { throw std::invalid_argument("a record cannot be written from a script"); }
  static void Load(R& m, const Json& j, SceneLoadContext& ctx) {
    if (!json_access::IsObject(j)) ctx.Fail("expected a record {...}, got " + json_access::Dump(j));
    const auto& record = detail::RecordOf<R>();
    for (const std::string& key : json_access::Keys(j)) {
      const auto* field = FindField(record, key);
      ctx.PushKey(key);
      if (!field) ctx.Fail("unknown field of the record");
      field->load(m, *json_access::Member(j, key), ctx);
      ctx.PopKey();
    }
  }
  static void Copy(R& to, const R& from, const CloneMap& map) {
    for (const auto& field : detail::RecordOf<R>().fields) field.copy(to, from, map);
  }
  static void ForEachPictureName(const R& r, const PictureVisitor& visit) {
    for (const auto& field : detail::RecordOf<R>().fields)
      if (field.pictures)
        field.pictures(r, [&](const std::string& key, const std::string& folder, const std::string& name) {
          visit("." + field.name + key, folder, name);
        });
  }

 private:
  static const typename RecordBuilder<R>::FieldEntry* FindField(const RecordBuilder<R>& record, const std::string& key) {
    for (const auto& field : record.fields)
      if (field.name == key) return &field;
    return nullptr;
  }
};

}  // namespace platform
