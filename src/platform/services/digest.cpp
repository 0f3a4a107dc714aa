/*
 * Turns bytes into their MD5 digest written as hex, using libmd in the browser build and OpenSSL's
 * EVP interface elsewhere. Both branches of Md5Hex fill a raw digest buffer on the stack and pass
 * it to ToLowerHex.
 */
#include "platform/services/digest.h"

#ifdef __EMSCRIPTEN__
#include <md5.h>  // libmd: the browser build has no OpenSSL
#else
#include <openssl/evp.h>
#endif

#include <memory>
#include <stdexcept>

namespace platform {
namespace {

#ifndef __EMSCRIPTEN__
struct ContextDeleter {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
#endif

// Writes two characters per byte, high four bits first, so 0x0a becomes "0a" and keeps its leading
// zero.
std::string ToLowerHex(const unsigned char* bytes, unsigned int count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(count * 2);
  for (unsigned int i = 0; i < count; ++i) {
    hex.push_back(kDigits[bytes[i] >> 4]);
    hex.push_back(kDigits[bytes[i] & 0x0f]);
  }
  return hex;
}

}  // namespace

std::string Md5Hex(std::string_view bytes) {
#ifdef __EMSCRIPTEN__
  MD5_CTX context;
  unsigned char digest[MD5_DIGEST_LENGTH];
  MD5Init(&context);
  MD5Update(&context, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  MD5Final(digest, &context);
  return ToLowerHex(digest, MD5_DIGEST_LENGTH);
#else
  std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // The chain stops at the first failure, so a null context is not used. On success `length` holds
  // the 16 bytes written, not the buffer's size.
  const bool ok = context && EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) == 1 &&
                  EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) == 1 &&
                  EVP_DigestFinal_ex(context.get(), digest, &length) == 1;
  if (!ok) throw std::runtime_error("MD5 is not available from the crypto library");
  return ToLowerHex(digest, length);
#endif
}

}  // namespace platform
