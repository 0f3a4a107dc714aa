#pragma once
// What the standard libraries we build with do not all give yet, under one
// name for every build (the desktop's libstdc++, the browser's older libc++):
// - platform::coro: where the coroutine handles and awaitables live, std or,
//   in a library that has only <experimental/coroutine>, std::experimental.
// - platform::FromChars and platform::ToChars for float and double: the
//   standard's own where the library has them; otherwise ParseFloatChars
//   (from_chars.h), which reads what from_chars reads, and the shortest
//   printf text that reads back as the same value, fixed or scientific, as
//   to_chars writes it.
// - KB_SYMMETRIC_TRANSFER: 0 where a coroutine cannot hand over to another
//   by a tail call (WebAssembly without its tail-call feature); routines then
//   resume the routine that awaits them by a plain call.
// - platform::kHasThreads: false in a build without threads (the browser's),
//   where work that would run on a thread of its own runs on the main loop.

#include <charconv>
#include <system_error>
#include <version>

#include "platform/core/from_chars.h"

#if __has_include(<coroutine>)
#include <coroutine>
namespace platform::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace platform::coro
#else
#include <experimental/coroutine>
namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace platform::coro
#endif

#ifndef KB_SYMMETRIC_TRANSFER
#if defined(__wasm__) && !defined(__wasm_tail_call__)
#define KB_SYMMETRIC_TRANSFER 0
#else
#define KB_SYMMETRIC_TRANSFER 1
#endif
#endif

namespace platform {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

// The C library's way of writing, for a standard library without the
// floating-point to_chars; built everywhere, so that it is tested against the
// standard's.
namespace detail {
std::to_chars_result ToCharsByPrintf(char* first, char* last, float value);
std::to_chars_result ToCharsByPrintf(char* first, char* last, double value);
}  // namespace detail

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
inline std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
#else
inline std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return ParseFloatChars(first, last, value);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return ParseFloatChars(first, last, value);
}
#endif

// libc++ before 17 declares no floating-point to_chars.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
inline std::to_chars_result ToChars(char* first, char* last, float value) {
  return detail::ToCharsByPrintf(first, last, value);
}
inline std::to_chars_result ToChars(char* first, char* last, double value) {
  return detail::ToCharsByPrintf(first, last, value);
}
#else
inline std::to_chars_result ToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
inline std::to_chars_result ToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
#endif

// Integers: the standard's own everywhere, under the same name.
template <typename Integer>
std::from_chars_result FromChars(const char* first, const char* last, Integer& value, int base = 10) {
  return std::from_chars(first, last, value, base);
}

}  // namespace platform
