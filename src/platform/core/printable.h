#pragma once
// Texts that end up in a message for a person. A name or a line from a file
// may hold control bytes: written as escapes (\0, \t, \n, \x1b) none can cut
// a message short (an exception's what() ends at a NUL byte) or break it
// into lines. Bytes from 0x80 up (UTF-8) stay as they are.

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

std::string Printable(std::string_view text);

// An error whose message a person reads: it is kept Printable.
class ShownError : public std::runtime_error {
 public:
  explicit ShownError(const std::string& message) : std::runtime_error(Printable(message)) {}
};

}  // namespace platform
