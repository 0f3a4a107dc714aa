// The C-library fallback for floating-point from_chars/to_chars (the browser
// build's libc++ has neither) must answer exactly as the standard's do.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "platform/core/compat.h"

namespace {

// Against the library's own reader where it has one (the table of
// from_chars_test.cpp holds where it has none).
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
template <typename Number>
void ReadsAsTheStandardDoes(std::string_view text) {
  // Both start at the same unlikely value, so a reader that writes to its output on a refused text
  // is noticed.
  Number ours = -7, theirs = -7;
  const auto a = platform::ParseFloatChars(text.data(), text.data() + text.size(), ours);
  const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
  SCOPED_TRACE(std::string(text));
  EXPECT_EQ(a.ec, b.ec);
  // The end offsets show how much was consumed: "3.25abc" stops after 4 characters, and "1e" after
  // 1 because the exponent has no digits.
  EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data());
  // NaN compares unequal even to itself, so for "nan" only the error code and the length are
  // compared.
  if (b.ec == std::errc() && !std::isnan(theirs)) {
    EXPECT_EQ(ours, theirs);
  }
  if (b.ec != std::errc()) {
    EXPECT_EQ(ours, -7) << "a refused text leaves the value alone";
  }
}

// Several texts are ones that strtod takes but from_chars does not: a leading space, a leading
// plus, and "0x10", which from_chars reads as 0, stopping at the x.
TEST(FloatCharconvFallback, ReadsWhatFromCharsReadsAndRefusesTheRest) {
  for (std::string_view text :
       {"0", "12", "-0.5", "1e3", "1E-3", "3.25abc", ".5", "5.", "1e", "inf", "-INFINITY", "nan", "0x10", "+1", " 1",
        "-", "", "abc", "1e999", "0.1", "16777217", "123456.789e-2", "-0"}) {
    ReadsAsTheStandardDoes<float>(text);
    ReadsAsTheStandardDoes<double>(text);
  }
}
#endif

template <typename Number>
void WritesAsTheStandardDoes(Number value) {
  char ours[64], theirs[64];
  const auto a = platform::detail::ToCharsByPrintf(ours, ours + sizeof ours, value);
  const auto b = std::to_chars(theirs, theirs + sizeof theirs, value);
  ASSERT_EQ(a.ec, std::errc());
  EXPECT_EQ(std::string(ours, a.ptr), std::string(theirs, b.ptr)) << "of " << value;
}

TEST(FloatCharconvFallback, WritesTheShortestTextThatReadsBack) {
  for (double value : {0.0, -0.0, 1.0, 0.5, 100.0, 1e21, 1e-7, 0.1, 1.0 / 3, 16777216.0, 123456789.0, 1e-5,
                       0.016667, 1e100, -2.5e-300, std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
    WritesAsTheStandardDoes(value);
    // The shortest text depends on the type: a third is 0.33333334 as a float but
    // 0.3333333333333333 as a double.
    WritesAsTheStandardDoes(static_cast<float>(value));
  }
  char tiny[3];
  // 0.125 needs five characters, so three must give an error and not a shortened number.
  EXPECT_EQ(platform::detail::ToCharsByPrintf(tiny, tiny + sizeof tiny, 0.125f).ec, std::errc::value_too_large);
}

}  // namespace
