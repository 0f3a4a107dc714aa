#pragma once
// Reading a floating-point number from text as std::from_chars does, for
// standard libraries without a floating-point std::from_chars (libc++ before
// LLVM 20: Debian 12's libc++ 14, the browser build's); platform::FromChars
// (compat.h) takes it there.
//
// ParseFloatChars reads what std::from_chars reads: the general format (an optional '-',
// digits with an optional '.', an optional exponent read only when digits
// follow its 'e'; "inf", "infinity", "nan" and "nan(chars)" in any case),
// no blanks or '+' in front, the locale ignored, the nearest value; a number
// too large for the type, or too small to be anything but zero, gives
// result_out_of_range and leaves the value as it was. Header only, so every
// build and both standard libraries take it from one place.

#include <cctype>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

namespace platform {

namespace from_chars_detail {

inline bool Digit(const char* p, const char* last) { return p < last && *p >= '0' && *p <= '9'; }

// Whether the text at `p` starts with `word` (lower case), in any case.
inline bool StartsWithWord(const char* p, const char* last, const char* word) {
  for (; *word; ++p, ++word)
    if (p >= last || std::tolower(static_cast<unsigned char>(*p)) != *word) return false;
  return true;
}

template <class Float>
Float CRead(const char* text, char** end) {
  if constexpr (std::is_same_v<Float, float>) return std::strtof(text, end);
  else if constexpr (std::is_same_v<Float, double>) return std::strtod(text, end);
  else return std::strtold(text, end);
}

}  // namespace from_chars_detail

template <class Float>
std::from_chars_result ParseFloatChars(const char* first, const char* last, Float& value) {
  static_assert(std::is_floating_point_v<Float>);
  using namespace from_chars_detail;
  const char* p = first;
  const bool negative = p < last && *p == '-';
  if (negative) ++p;
  const Float sign = negative ? Float(-1) : Float(1);
  if (StartsWithWord(p, last, "inf")) {
    value = std::copysign(std::numeric_limits<Float>::infinity(), sign);
    return {p + (StartsWithWord(p, last, "infinity") ? 8 : 3), {}};
  }
  if (StartsWithWord(p, last, "nan")) {
    p += 3;
    if (p < last && *p == '(') {
      const char* q = p + 1;
      while (q < last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
      if (q < last && *q == ')') p = q + 1;
    }
    value = std::copysign(std::numeric_limits<Float>::quiet_NaN(), sign);
    return {p, {}};
  }
  bool digits = false, nonZero = false;
  auto readDigits = [&] {
    for (; Digit(p, last); ++p) {
      digits = true;
      nonZero = nonZero || *p != '0';
    }
  };
  readDigits();
  if (p < last && *p == '.') {
    ++p;
    readDigits();
  }
  if (!digits) return {first, std::errc::invalid_argument};
  if (p < last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q < last && (*q == '+' || *q == '-')) ++q;
    if (Digit(q, last)) {
      while (Digit(q, last)) ++q;
      p = q;
    }
  }
  // The C library reads the number in the locale's decimal point.
  std::string text(first, p);
  const char point = *std::localeconv()->decimal_point;
  if (point != '.')
    for (char& c : text)
      if (c == '.') c = point;
  const int savedErrno = errno;
  char* end = nullptr;
  const Float read = CRead<Float>(text.c_str(), &end);
  errno = savedErrno;
  if (end != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
  if (std::isinf(read) || (read == 0 && nonZero)) return {p, std::errc::result_out_of_range};
  value = read;
  return {p, {}};
}


}  // namespace platform
