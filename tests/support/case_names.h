#pragma once
// Names of parameterised test cases, so that a failing case can be run again
// by its name: readable, the same on every build, made of the letters, digits
// and '_' that GoogleTest allows.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// The letters and digits of `text`, each word starting with a capital and a
// minus before a digit written "Minus": "Left Shift" gives "LeftShift", "-3"
// gives "Minus3", and nothing gives "None".
inline std::string CaseName(std::string_view text) {
  std::string name;
  bool wordStart = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (std::isalnum(c)) {
      name += wordStart ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
      wordStart = false;
      continue;
    }
    if (c == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) name += "Minus";
    wordStart = true;
  }
  return name.empty() ? "None" : name;
}

inline std::string CaseName(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += word + " ";
  return CaseName(joined);
}

inline std::string CaseName(int number) { return CaseName(std::to_string(number)); }

// Names each case by its `name` field.
struct ByName {
  template <class P> std::string operator()(const ::testing::TestParamInfo<P>& info) const {
    return CaseName(info.param.name);
  }
};

}  // namespace testing_support
