/*
 * Turns floating-point numbers into short text by trial: printf output of growing precision is
 * parsed back until it gives the same value. The float and double overloads share one template and
 * differ in their digit limit.
 */
#include "platform/core/compat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::detail {
namespace {

template <typename Number>
Number ReadBack(const char* text) {
  // A float must be parsed as a float: 0.1 read as a double would not equal the widened 0.1f.
  if constexpr (sizeof(Number) == sizeof(float)) return std::strtof(text, nullptr);
  else return std::strtod(text, nullptr);
}

// The shortest text that reads back as `value`, fixed or scientific, the
// fixed one on a tie, as the standard's to_chars writes it.
template <typename Number>
std::to_chars_result WriteNumber(char* first, char* last, Number value, int mostDigits) {
  char best[64] = "";
  if (!std::isfinite(value)) {
    std::snprintf(best, sizeof best, "%s%s", std::signbit(value) ? "-" : "", std::isnan(value) ? "nan" : "inf");
  } else {
    char candidate[64];
    for (int digits = 1; digits <= mostDigits; ++digits) {
      std::snprintf(candidate, sizeof candidate, "%.*g", digits, static_cast<double>(value));
      if (ReadBack<Number>(candidate) == value) break;
    }
    std::strcpy(best, candidate);
    // 10000 first comes out as 1e+04; the fixed text is equally long and replaces it. 100000 is
    // longer than 1e+05, so that stays.
    if (std::strchr(best, 'e')) {
      for (int decimals = 0; decimals <= 40; ++decimals) {
        std::snprintf(candidate, sizeof candidate, "%.*f", decimals, static_cast<double>(value));
        if (ReadBack<Number>(candidate) != value) continue;
        if (std::strlen(candidate) <= std::strlen(best)) std::strcpy(best, candidate);
        break;
      }
    }
  }
  const size_t length = std::strlen(best);
  // On success no terminating null is written; the returned pointer marks the end.
  if (static_cast<size_t>(last - first) < length) return {last, std::errc::value_too_large};
  std::memcpy(first, best, length);
  return {first + length, std::errc()};
}

}  // namespace

std::to_chars_result ToCharsByPrintf(char* first, char* last, float value) { return WriteNumber(first, last, value, 9); }

std::to_chars_result ToCharsByPrintf(char* first, char* last, double value) { return WriteNumber(first, last, value, 17); }

}  // namespace platform::detail

