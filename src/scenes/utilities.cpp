#include "scenes/utilities.h"

#include "platform/services/digest.h"
#include "platform/engine/scene_file.h"

namespace game {

std::string Utilities::randomString() { return platform::GameSettings::String(kSaltSetting, kDefaultSalt); }

std::string Utilities::Md5Sum(std::string_view strToEncrypt) {
  // The text is already UTF-8; the digest comes back as 32 hex characters,
  // so padding it to 32 changes nothing.
  std::string hex = platform::Md5Hex(std::string(strToEncrypt) + randomString());
  if (hex.size() < 32) hex.insert(0, 32 - hex.size(), '0');
  return hex;
}

}  // namespace game
