/*
 * Checks how text is read into numbers through two entry points, the portable ParseFloatChars and
 * FromChars. One table of texts, each with its value, error and count of characters taken, is run
 * through both for double and for float, so a reader that strays from the table fails on the row
 * concerned. Separate tests cover NaN, the end pointer as a hard limit, and the smallest 32-bit
 * integer.
 */
#include "platform/core/compat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>

namespace {

struct Reading {
  const char* text;
  double value;  // what is read, when ec is none
  std::errc ec;
  int used;  // characters taken
};

// What std::from_chars reads, as the C++ standard says and libstdc++ does.
const Reading kReadings[] = {
    {"0.25", 0.25, {}, 4},
    {"-1.5e3", -1500, {}, 6},
    {"1.5e3x", 1500, {}, 5},
    {".5", 0.5, {}, 2},
    {"5.", 5, {}, 2},
    {"00012", 12, {}, 5},
    {"1e", 1, {}, 1},
    {"1e+", 1, {}, 1},
    {"1E-2", 0.01, {}, 4},
    {"0x10", 0, {}, 1},
    {"1,5", 1, {}, 1},
    {"-0", -0.0, {}, 2},
    {"inf", INFINITY, {}, 3},
    {"-Infinity", -INFINITY, {}, 9},
    {"infinit", INFINITY, {}, 3},
    {"1e400", 0, std::errc::result_out_of_range, 5},
    {"1e-400", 0, std::errc::result_out_of_range, 6},
    {"1e-310", 1e-310, {}, 6},
    {"", 0, std::errc::invalid_argument, 0},
    {".", 0, std::errc::invalid_argument, 0},
    {"-", 0, std::errc::invalid_argument, 0},
    {"+1", 0, std::errc::invalid_argument, 0},
    {" 1", 0, std::errc::invalid_argument, 0},
    {"in", 0, std::errc::invalid_argument, 0},
    {"e5", 0, std::errc::invalid_argument, 0},
};

template <class Float, class Read>
void ExpectReadings(Read read, const char* which) {
  for (const Reading& r : kReadings) {
    SCOPED_TRACE(std::string(which) + " \"" + r.text + "\"");
    const std::string text = r.text;
    // No row of the table reads as -7, so finding it afterwards shows that a failed read did not
    // write to the output.
    Float value = -7;
    const std::from_chars_result result = read(text.data(), text.data() + text.size(), value);
    // A float is out of range where a double is not.
    const bool floatOnlyOutOfRange = std::is_same_v<Float, float> && text == "1e-310";
    // The count is checked on errors too: "1e400" is out of range yet takes all 5 characters,
    // while "+1" is invalid and takes none.
    EXPECT_EQ(result.ptr - text.data(), r.used);
    if (floatOnlyOutOfRange) {
      EXPECT_EQ(result.ec, std::errc::result_out_of_range);
      EXPECT_EQ(value, -7);
    } else if (r.ec == std::errc()) {
      EXPECT_EQ(result.ec, std::errc());
      // Narrowing the expected value first makes 0.01 compare as the nearest float, not as a
      // double that no float equals.
      EXPECT_EQ(value, static_cast<Float>(r.value));
      // -0.0 and 0.0 compare equal, so only the sign bit shows that "-0" kept its sign.
      EXPECT_EQ(std::signbit(value), std::signbit(r.value));
    } else {
      EXPECT_EQ(result.ec, r.ec);
      EXPECT_EQ(value, -7) << "left as it was";
    }
  }
}

template <class Float>
std::from_chars_result Portable(const char* first, const char* last, Float& value) {
  return platform::ParseFloatChars(first, last, value);
}
template <class Float>
std::from_chars_result Chosen(const char* first, const char* last, Float& value) {
  return platform::FromChars(first, last, value);
}

// The reader of libraries without floating-point from_chars, and what this
// build's FromChars takes, read alike.
TEST(FromChars, FloatingPointReadsAsTheStandardSays) {
  ExpectReadings<double>(Portable<double>, "portable double");
  ExpectReadings<float>(Portable<float>, "portable float");
  ExpectReadings<double>(Chosen<double>, "double");
  ExpectReadings<float>(Chosen<float>, "float");
}

TEST(FromChars, NotANumberKeepsItsSignAndItsCharacters) {
  // A payload counts only when it is closed and well formed: "nan(123_x)" takes all 10 characters,
  // but "nan(" and "nan(a b)" stop after 3.
  for (const auto& [text, used] : {std::pair{"nan", 3}, {"-NaN", 4}, {"nan(123_x)", 10}, {"nan(", 3}, {"nan(a b)", 3}}) {
    SCOPED_TRACE(text);
    const std::string s = text;
    double portable = 0, chosen = 0;
    EXPECT_EQ(platform::ParseFloatChars(s.data(), s.data() + s.size(), portable).ptr - s.data(), used);
    EXPECT_EQ(platform::FromChars(s.data(), s.data() + s.size(), chosen).ptr - s.data(), used);
    // A NaN is unequal even to itself, so isnan and signbit are used here in place of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(portable) && std::isnan(chosen));
    EXPECT_EQ(std::signbit(portable), s[0] == '-');
  }
}

TEST(FromChars, ReadsOnlyWhatItIsGiven) {
  const std::string text = "12.5";
  double value = 0;
  // The end lies after "12" although ".5" follows in memory, so the result must be 12 and not
  // 12.5.
  EXPECT_EQ(platform::ParseFloatChars(text.data(), text.data() + 2, value).ptr, text.data() + 2);
  EXPECT_EQ(value, 12);
  float single = 0;
  EXPECT_EQ(platform::ParseFloatChars(text.data(), text.data() + text.size(), single).ec, std::errc());
  EXPECT_EQ(single, 12.5f);
}

TEST(FromChars, IntegersAreTheStandardOnes) {
  // The magnitude 2147483648 does not fit in int32_t, so reading the digits as a positive int32_t
  // and negating would overflow. The space at the end must stop the read after 11 characters.
  const std::string text = "-2147483648 ";
  int32_t value = 0;
  const std::from_chars_result result = platform::FromChars(text.data(), text.data() + text.size(), value);
  EXPECT_EQ(result.ec, std::errc());
  EXPECT_EQ(value, INT32_MIN);
  EXPECT_EQ(result.ptr, text.data() + 11);
}

}  // namespace
