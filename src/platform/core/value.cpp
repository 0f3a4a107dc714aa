/*
 * The inline AsBool, AsInt and AsFloat come here only when the stored kind differs from the one
 * wanted; a conversion then succeeds or ends in WrongKind. The other accessors test and fail in
 * one step. ToString also supplies the text of those errors, so it must not call an accessor that
 * can throw through WrongKind.
 */
#include "platform/core/value.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "platform/core/game_object.h"
#include "platform/core/type.h"

namespace platform {
namespace {
[[noreturn]] void WrongKind(const Value& v, const char* wanted) {
  throw std::invalid_argument("expected " + std::string(wanted) + ", got " + v.ToString());
}

// Default stream precision keeps six significant digits and drops trailing zeros: 0.5 prints as
// 0.5 and 12.0 as 12, just like an int.
std::string FormatFloat(float f) {
  std::ostringstream out;
  out << f;
  return out.str();
}
}  // namespace

// Nothing converts to a bool: the int 1 and the text "true" both throw.
bool Value::ConvertToBool() const { WrongKind(*this, "true or false"); }

int Value::ConvertToInt() const {
  if (auto* f = std::get_if<float>(&storage_)) {
    // Only a float without a fraction passes: 3.0 gives 3, 2.5 throws, and so does NaN, which
    // never equals itself.
    if (std::floor(*f) == *f) return static_cast<int>(*f);
  }
  WrongKind(*this, "a whole number");
}

float Value::ConvertToFloat() const {
  if (auto* i = std::get_if<int>(&storage_)) return static_cast<float>(*i);
  WrongKind(*this, "a number");
}

const std::string& Value::AsString() const {
  if (auto* s = std::get_if<std::string>(&storage_)) return *s;
  WrongKind(*this, "a text");
}

Vec3 Value::AsVec3() const {
  if (auto* v = std::get_if<Vec3>(&storage_)) return *v;
  WrongKind(*this, "a vector [x, y, z]");
}

Color Value::AsColor() const {
  if (auto* c = std::get_if<Color>(&storage_)) return *c;
  WrongKind(*this, "a colour [r, g, b, a]");
}

GameObject* Value::AsObject() const {
  if (auto* o = std::get_if<GameObject*>(&storage_)) return *o;
  // None stands for no object, so it reads as null instead of throwing.
  if (IsNone()) return nullptr;
  WrongKind(*this, "an object");
}

std::string Value::ToString() const {
  struct Printer {
    const Value& self;
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const {
      // A number its enumeration has no name for falls through to plain digits.
      if (self.enum_)
        if (const std::string* name = self.enum_->NameOf(i)) return *name;
      return std::to_string(i);
    }
    std::string operator()(float f) const { return FormatFloat(f); }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    std::string operator()(Vec3 v) const {
      return "[" + FormatFloat(v.x) + ", " + FormatFloat(v.y) + ", " + FormatFloat(v.z) + "]";
    }
    std::string operator()(Color c) const {
      return "[" + FormatFloat(c.r) + ", " + FormatFloat(c.g) + ", " + FormatFloat(c.b) + ", " + FormatFloat(c.a) + "]";
    }
    std::string operator()(GameObject* o) const { return o ? o->Path() : "none"; }
  };
  return std::visit(Printer{*this}, storage_);
}

}  // namespace platform
