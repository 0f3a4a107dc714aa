#pragma once
// Message digests. Thread-safe.

#include <string>
#include <string_view>

namespace platform {

// MD5 (RFC 1321) of the bytes as 32 lower-case hex characters. Throws
// std::runtime_error only if the crypto library cannot provide MD5.
std::string Md5Hex(std::string_view bytes);

}  // namespace platform
