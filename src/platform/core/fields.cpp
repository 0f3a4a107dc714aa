/*
 * Reads JSON values into typed settings and refuses those that do not fit. Thin accessors wrap the
 * JSON library; the number, colour and reference loaders check a value's shape first, then its
 * range or target, and report trouble through the load context. Its Fail does not return, so the
 * code after a check may rely on it. Single settings are assigned last, so a failed load leaves
 * the member as it was.
 */
#include "platform/core/fields.h"

#include <cxxabi.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <nlohmann/json.hpp>

namespace platform {

namespace json_access {
bool IsBool(const Json& j) { return j.is_boolean(); }
bool IsNumber(const Json& j) { return j.is_number(); }
// A float without a fraction counts as whole: 3.0 passes, 3.5 does not.
bool IsInteger(const Json& j) {
  return j.is_number_integer() || (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>());
}
bool IsString(const Json& j) { return j.is_string(); }
bool IsArray(const Json& j) { return j.is_array(); }
bool IsObject(const Json& j) { return j.is_object(); }
bool IsNull(const Json& j) { return j.is_null(); }
bool GetBool(const Json& j) { return j.get<bool>(); }
double GetNumber(const Json& j) { return j.get<double>(); }
// Saturates, so that a range check on the result sees a huge number as huge.
long long GetInteger(const Json& j) {
  constexpr auto kLargest = std::numeric_limits<long long>::max();
  // Compared as unsigned, because 2^63 read as a long long would turn negative and slip under an
  // upper limit.
  if (j.is_number_unsigned()) return j.get<unsigned long long>() > static_cast<unsigned long long>(kLargest) ? kLargest : j.get<long long>();
  if (!j.is_number_float()) return j.get<long long>();
  // 2^63 is exact as a double; everything below it converts.
  const double v = j.get<double>();
  if (v >= 0x1p63) return kLargest;
  // -2^63 itself fits a long long, so only values below it are clamped.
  if (v < -0x1p63) return std::numeric_limits<long long>::min();
  return static_cast<long long>(v);
}
std::string GetString(const Json& j) { return j.get<std::string>(); }
size_t Size(const Json& j) { return j.size(); }
const Json& At(const Json& j, size_t index) { return j.at(index); }
// The result points into j and lives no longer than it; a missing key gives nullptr.
const Json* Member(const Json& j, const std::string& key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}
// The library keeps an object's keys sorted, so they come in that order, not the file's.
std::vector<std::string> Keys(const Json& j) {
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  return keys;
}
// Text over 60 bytes is cut to 57 plus three dots.
std::string Dump(const Json& j) {
  std::string text = j.dump();
  return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}
}  // namespace json_access

// Fills out as it goes, so a failure at a later element leaves the earlier ones written.
void LoadNumbers(const Json& j, SceneLoadContext& ctx, float* out, size_t count, const char* what) {
  if (!j.is_array() || j.size() != count) ctx.Fail(std::string("expected ") + what + ", got " + json_access::Dump(j));
  for (size_t i = 0; i < count; ++i) {
    if (!j[i].is_number()) ctx.Fail(std::string("expected ") + what + ", got " + json_access::Dump(j));
    // Pushed before the element is read, so that a range failure names its index.
    ctx.PushKey("[" + std::to_string(i) + "]");
    out[i] = static_cast<float>(LoadRealNumber(j[i], ctx, std::numeric_limits<float>::max()));
    ctx.PopKey();
  }
}

double LoadRealNumber(const Json& j, SceneLoadContext& ctx, double largest) {
  if (!j.is_number()) ctx.Fail("expected a number, got " + json_access::Dump(j));
  const double v = j.get<double>();
  // NaN compares false with any limit, hence the finite test. With float's maximum, about 3.4e38,
  // 1e39 fails here instead of turning infinite in the caller's cast.
  if (!std::isfinite(v) || std::fabs(v) > largest) ctx.Fail("number out of range: " + json_access::Dump(j));
  return v;
}

void FieldCodec<int>::Load(int& m, const Json& j, SceneLoadContext& ctx) {
  if (!json_access::IsInteger(j)) ctx.Fail("expected a whole number, got " + json_access::Dump(j));
  long long v = json_access::GetInteger(j);
  // 3000000000 fails here; 1e19 arrives saturated at 2^63 - 1 and fails too.
  if (v < INT32_MIN || v > INT32_MAX) ctx.Fail("number out of range: " + json_access::Dump(j));
  m = static_cast<int>(v);
}

namespace detail {
void FailLoad(SceneLoadContext& ctx, const std::string& problem) {
  ctx.Fail(problem);
  // Fail throws; the compiler cannot know that of a virtual function.
  throw std::logic_error(problem);
}
}  // namespace detail

namespace {
// Both the check and the error text use this range, so they cannot disagree.
constexpr Range kColourPart = Range::Between(0, 1);
bool IsColour(const Color& c) {
  return kColourPart.Holds(c.r) && kColourPart.Holds(c.g) && kColourPart.Holds(c.b) && kColourPart.Holds(c.a);
}
std::string NotAColour(const Color& c) { return Value(c).ToString() + " is no colour: each part is " + kColourPart.Text(); }
}  // namespace

void FieldCodec<Color>::Write(Color& m, const Value& v) {
  const Color c = v.AsColor();
  if (!IsColour(c)) throw std::invalid_argument(NotAColour(c));
  m = c;
}

void FieldCodec<Color>::Load(Color& m, const Json& j, SceneLoadContext& ctx) {
  // [r, g, b] is accepted too and means full opacity.
  float rgba[4] = {0, 0, 0, 1};
  // Three elements leave the preset opacity of 1; anything else is held to four, so a wrong length
  // or a non-array fails inside LoadNumbers.
  LoadNumbers(j, ctx, rgba, j.is_array() && j.size() == 3 ? 3 : 4, "a colour [r, g, b, a]");
  const Color c{rgba[0], rgba[1], rgba[2], rgba[3]};
  if (!IsColour(c)) ctx.Fail(NotAColour(c));
  m = c;
}

void FieldCodec<Ref<GameObject>>::Load(Ref<GameObject>& m, const Json& j, SceneLoadContext& ctx) {
  if (j.is_null()) return m.reset();
  if (!j.is_string()) ctx.Fail("expected an object path, got " + json_access::Dump(j));
  m = ctx.ResolveObject(j.get<std::string>());
}

void FieldCodec<Ref<Transform>>::Load(Ref<Transform>& m, const Json& j, SceneLoadContext& ctx) {
  if (j.is_null()) return m.reset();
  if (!j.is_string()) ctx.Fail("expected an object path, got " + json_access::Dump(j));
  GameObject* o = ctx.ResolveObject(j.get<std::string>());
  // ResolveObject fails rather than finding nothing, so o is not tested. The reference is kept
  // under the owning object's handle, as in Write and Copy.
  m = Ref<Transform>(&o->transform(), o->handle());
}

namespace detail {
std::string ComponentWanted(const std::type_info& type) {
  int status = 0;
  // Given no buffer, the call allocates one with malloc, so it is freed below, after the name is
  // copied.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // platform::Physics becomes Physics; a name without "::" stays whole.
  size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}
}  // namespace detail

}  // namespace platform
