#include "platform/data/json_reader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace platform {

std::string JsonKey::Text() const { return isIndex ? "[" + std::to_string(index) + "]" : name; }

namespace {

// The parser's error numbers (nlohmann's documented exception ids).
constexpr int kNumberOverflow = 406;

// Builds the value from the parser's events, as the library's own builder
// does, and keeps the path of the place it is filling.
class Builder final : public nlohmann::json_sax<Json> {
 public:
  explicit Builder(Json& root) : root_(root) {}

  bool null() override { return Put(nullptr); }
  bool boolean(bool value) override { return Put(value); }
  bool number_integer(number_integer_t value) override { return Put(value); }
  bool number_unsigned(number_unsigned_t value) override { return Put(value); }
  bool number_float(number_float_t value, const string_t&) override { return Put(value); }
  bool string(string_t& value) override { return Put(std::move(value)); }
  bool binary(binary_t& value) override { return Put(Json::binary_t(std::move(value))); }

  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool key(string_t& name) override {
    key_ = std::move(name);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_array() override { return Close(); }

  bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& error) override {
    if (error.id == kNumberOverflow) return Fail(NextSlot(), "number out of range: " + token);
    // Drop the library's "[json.exception.parse_error.101] " prefix.
    std::string what = error.what();
    const size_t bracket = what.find("] ");
    problem_ = JsonProblem{{}, "malformed JSON: " + (bracket == std::string::npos ? what : what.substr(bracket + 2))};
    return false;
  }

  std::optional<JsonProblem> TakeProblem() { return std::move(problem_); }

 private:
  template <class V> bool Put(V&& value) {
    Slot() = Json(std::forward<V>(value));
    return true;
  }

  // The place the next value goes: the top, the end of the innermost list,
  // or the pending key of the innermost object.
  Json& Slot() {
    if (open_.empty()) return root_;
    Json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(nullptr);
      return parent.back();
    }
    return parent[key_];
  }

  JsonKey NextSlot() const {
    if (open_.empty()) return {};
    const Json& parent = *open_.back();
    return parent.is_array() ? JsonKey{{}, parent.size(), true} : JsonKey{key_};
  }

  // Only the innermost open container ever grows, so the pointers to the
  // outer ones stay valid.
  bool Open(Json container) {
    if (open_.size() >= kMaxJsonDepth)
      return Fail(NextSlot(), "values nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    if (!open_.empty()) path_.push_back(NextSlot());
    Json& slot = Slot();
    slot = std::move(container);
    open_.push_back(&slot);
    return true;
  }

  bool Close() {
    open_.pop_back();
    if (!open_.empty()) path_.pop_back();
    return true;
  }

  bool Fail(JsonKey at, std::string text) {
    JsonProblem problem{path_, std::move(text)};
    if (!open_.empty()) problem.path.push_back(std::move(at));
    problem_ = std::move(problem);
    return false;
  }

  Json& root_;
  std::vector<Json*> open_;     // containers being filled, outermost first
  std::vector<JsonKey> path_;   // where each open container but the outermost sits
  std::string key_;             // the key of the next value in the innermost object
  std::optional<JsonProblem> problem_;
};

}  // namespace

namespace {

// The parser takes a NUL byte for the end of the text and would ignore what
// follows it; no JSON text holds one, so it is a problem where it stands.
std::optional<JsonProblem> NulByteProblem(std::string_view text) {
  const size_t at = text.find('\0');
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view before = text.substr(0, at);
  const size_t line = static_cast<size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
  const size_t lineStart = before.rfind('\n');
  const size_t column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
  return JsonProblem{{}, "malformed JSON: parse error at line " + std::to_string(line) + ", column " +
                             std::to_string(column) + ": a NUL byte, which JSON text never holds"};
}

}  // namespace

std::optional<JsonProblem> ReadJson(std::string_view text, Json& out) {
  out = Json();
  if (std::optional<JsonProblem> problem = NulByteProblem(text)) return problem;
  Builder builder(out);
  // Strict: one value, then nothing but white space.
  Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true);
  return builder.TakeProblem();
}

}  // namespace platform
