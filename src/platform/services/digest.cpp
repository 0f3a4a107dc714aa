/*
 * Hashes a byte range through OpenSSL's digest interface and spells the result as hex text; a
 * unique_ptr frees the context on every path, the throwing one included.
 */
#include "platform/services/digest.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace platform {
namespace {

struct ContextDeleter {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

std::string ToLowerHex(const unsigned char* bytes, unsigned int count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(count * 2);
  for (unsigned int i = 0; i < count; ++i) {
    // The high nibble goes first and zeros are kept, so byte 0x0a becomes "0a".
    hex.push_back(kDigits[bytes[i] >> 4]);
    hex.push_back(kDigits[bytes[i] & 0x0f]);
  }
  return hex;
}

}  // namespace

std::string Md5Hex(std::string_view bytes) {
  std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // The chain stops at the first failing step, so length is used only after the final step has set
  // it.
  const bool ok = context && EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) == 1 &&
                  EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) == 1 &&
                  EVP_DigestFinal_ex(context.get(), digest, &length) == 1;
  if (!ok) throw std::runtime_error("MD5 is not available from the crypto library");
  return ToLowerHex(digest, length);
}

}  // namespace platform
