#pragma once
// A loosely typed value: the argument of a named message, a readable or
// writable field seen from outside (scenario steps, button wiring).

#include <string>
#include <variant>

#include "platform/core/math.h"

namespace platform {

class GameObject;

struct EnumInfo;

class Value {
 public:
  // The order of these kinds is relied on by ArgFits (type.h).
  using Storage = std::variant<std::monostate, bool, int, float, std::string, Vec3, Color, GameObject*>;

  Value() = default;
  Value(bool v) : storage_(v) {}
  Value(int v) : storage_(v) {}
  Value(float v) : storage_(v) {}
  Value(double v) : storage_(static_cast<float>(v)) {}
  Value(std::string v) : storage_(std::move(v)) {}
  Value(const char* v) : storage_(std::string(v)) {}
  Value(Vec3 v) : storage_(v) {}
  Value(Color v) : storage_(v) {}
  Value(GameObject* v) : storage_(v) {}
  // An enumeration value: an int that also knows its names.
  static Value Enum(int v, const EnumInfo* info) {
    Value value(v);
    value.enum_ = info;
    return value;
  }

  bool IsNone() const { return std::holds_alternative<std::monostate>(storage_); }
  bool IsBool() const { return std::holds_alternative<bool>(storage_); }
  bool IsNumber() const { return std::holds_alternative<int>(storage_) || std::holds_alternative<float>(storage_); }
  bool IsInt() const { return std::holds_alternative<int>(storage_); }
  bool IsString() const { return std::holds_alternative<std::string>(storage_); }
  bool IsVec3() const { return std::holds_alternative<Vec3>(storage_); }
  bool IsColor() const { return std::holds_alternative<Color>(storage_); }
  bool IsObject() const { return std::holds_alternative<GameObject*>(storage_); }

  // Each accessor answers at once when the value is of its kind and
  // converts (or throws std::invalid_argument) otherwise.
  bool AsBool() const {
    if (auto* b = std::get_if<bool>(&storage_)) return *b;
    return ConvertToBool();
  }
  int AsInt() const {
    if (auto* i = std::get_if<int>(&storage_)) return *i;
    return ConvertToInt();
  }
  float AsFloat() const {
    if (auto* f = std::get_if<float>(&storage_)) return *f;
    return ConvertToFloat();
  }
  const std::string& AsString() const;
  Vec3 AsVec3() const;
  Color AsColor() const;
  GameObject* AsObject() const;
  const EnumInfo* enumInfo() const { return enum_; }

  const Storage& storage() const { return storage_; }
  // Text as a scenario script would write it: 12, 0.5, true, "text", [1, 2, 3].
  std::string ToString() const;

 private:
  bool ConvertToBool() const;
  int ConvertToInt() const;
  float ConvertToFloat() const;

  Storage storage_;
  const EnumInfo* enum_ = nullptr;
};

}  // namespace platform
