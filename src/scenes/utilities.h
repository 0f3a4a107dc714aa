#pragma once
// The money digest: MD5 of the amount text followed by a salt, as 32
// lower-case hexadecimal characters.

#include <string>
#include <string_view>

namespace game {

class Utilities {
 public:
  // The preference key under which the money digest is stored.
  static constexpr std::string_view moneyVerifyField = "mVf7Qz2LkP";
  // The salt comes from the game's configuration ("moneyDigestSalt" in
  // game.json's settings), so that it is not a key built into the code; this
  // is its default.
  static constexpr std::string_view kDefaultSalt = "KrbSdQwPzX";
  // The game.json setting that replaces the built-in salt.
  static constexpr std::string_view kSaltSetting = "moneyDigestSalt";
  static std::string randomString();

  static std::string Md5Sum(std::string_view strToEncrypt);
};

}  // namespace game
