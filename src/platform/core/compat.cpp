#include "platform/core/compat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::detail {
namespace {

// strtod takes what from_chars does not: white space and a plus sign in
// front, which from_chars refuses, and hexadecimal after "0x", where
// from_chars reads the 0 alone.
bool Refused(const char* first, const char* last) {
  if (first == last) return true;
  const char* p = *first == '-' ? first + 1 : first;
  return p == last || *p == '+' || *p == ' ' || (*p >= '\t' && *p <= '\r');
}

const char* HexadecimalEnd(const char* first, const char* last) {
  const char* p = *first == '-' ? first + 1 : first;
  return p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') ? p + 1 : last;
}

template <typename Number, typename Read>
std::from_chars_result ReadNumber(const char* first, const char* last, Number& value, Read read) {
  if (Refused(first, last)) return {first, std::errc::invalid_argument};
  const std::string text(first, HexadecimalEnd(first, last));
  char* end = nullptr;
  errno = 0;
  const Number read_value = read(text.c_str(), &end);
  const auto used = end - text.c_str();
  if (used == 0) return {first, std::errc::invalid_argument};
  if (errno == ERANGE) return {first + used, std::errc::result_out_of_range};
  value = read_value;
  return {first + used, std::errc()};
}

template <typename Number>
Number ReadBack(const char* text) {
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
  if (static_cast<size_t>(last - first) < length) return {last, std::errc::value_too_large};
  std::memcpy(first, best, length);
  return {first + length, std::errc()};
}

}  // namespace

std::from_chars_result FromCharsByStrtod(const char* first, const char* last, float& value) {
  return ReadNumber(first, last, value, [](const char* text, char** end) { return std::strtof(text, end); });
}

std::from_chars_result FromCharsByStrtod(const char* first, const char* last, double& value) {
  return ReadNumber(first, last, value, [](const char* text, char** end) { return std::strtod(text, end); });
}

std::to_chars_result ToCharsByPrintf(char* first, char* last, float value) { return WriteNumber(first, last, value, 9); }

std::to_chars_result ToCharsByPrintf(char* first, char* last, double value) { return WriteNumber(first, last, value, 17); }

}  // namespace platform::detail

