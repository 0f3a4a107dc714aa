/*
 * Compares platform::Md5Hex with known digests, first over a table of reference strings and then
 * for an input with a zero byte inside.
 */
#include "platform/services/digest.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_names.h"

namespace {

struct DigestCase {
  const char* name;
  std::string input;
  // Lower-case, two digits for each of the 16 bytes; the comparison is exact, so upper-case output
  // would fail.
  std::string hex;
};

class Md5RfcVectors : public ::testing::TestWithParam<DigestCase> {};

TEST_P(Md5RfcVectors, MatchesTheReferenceDigest) {
  EXPECT_EQ(platform::Md5Hex(GetParam().input), GetParam().hex);
}

// Lengths run from 0 to 80 bytes. MD5 works on 64-byte blocks, so the 62-byte row spills into a
// second block through its padding alone, the 80-byte row through its data.
INSTANTIATE_TEST_SUITE_P(
    Rfc1321, Md5RfcVectors,
    ::testing::Values(
        DigestCase{"Empty", "", "d41d8cd98f00b204e9800998ecf8427e"},
        DigestCase{"A", "a", "0cc175b9c0f1b6a831c399e269772661"},
        DigestCase{"Abc", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        DigestCase{"MessageDigest", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        DigestCase{"Alphabet", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        DigestCase{"LettersAndDigits", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                   "d174ab98d277d9f5a5611c2c9f419d9f"},
        DigestCase{"EightyDigits", "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
                   "57edf4a22be3c955ac49da2e2107b67a"}),
    testing_support::ByName());

TEST(Md5Hex, HashesEveryByteIncludingZeros) {
  // The explicit length keeps all three bytes; without it the view would end after "a".
  EXPECT_EQ(platform::Md5Hex(std::string_view("a\0b", 3)), "70350f6027bce3713f6b76473084309b");
}

}  // namespace
