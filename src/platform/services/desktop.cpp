#include "platform/services/desktop.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/core/log.h"

extern char** environ;

namespace platform {
namespace {

struct OpenerSettings {
  std::function<bool(std::string_view)> opener;
  std::string program{kDefaultOpenerProgram};
};

OpenerSettings& Settings() {
  static OpenerSettings settings;
  return settings;
}

char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr size_t kLongestScheme = 32;

bool IsSchemeCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The address's scheme in lower case ("mailto"), or none when it has none:
// a letter, then letters, digits, "+", "-" or ".", up to the first colon.
std::optional<std::string> SchemeOf(std::string_view url) {
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > kLongestScheme) return std::nullopt;
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), ToLower);
  if (scheme[0] < 'a' || scheme[0] > 'z' || !std::all_of(scheme.begin(), scheme.end(), IsSchemeCharacter))
    return std::nullopt;
  return scheme;
}

bool HasControlCharacters(std::string_view url) {
  return std::any_of(url.begin(), url.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20,
    // rejecting UTF-8 text.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

// Why `url` is not opened, or none when it may be.
std::optional<std::string> RefusalOf(std::string_view url) {
  if (url.empty()) return "an empty address";
  if (HasControlCharacters(url)) return "an address with control characters";
  const std::optional<std::string> scheme = SchemeOf(url);
  if (!scheme) return "an address without a scheme";
  if (*scheme == "http" || *scheme == "https" || *scheme == "market") return std::nullopt;
  return "a \"" + *scheme + "\" address (only http, https and market addresses open)";
}

#ifdef __EMSCRIPTEN__
// A page starts no programs: its front end sets an opener of its own.
bool Launch(const std::string& program, std::string_view url) {
  Log::Error("cannot run " + program + " to open " + std::string(url) + " in a browser page");
  return false;
}
#else
// Waits for the child on a thread of its own, so the caller never blocks and
// no zombie is left behind.
void ReapWhenDone(pid_t child) {
  std::thread([child] {
    while (waitpid(child, nullptr, 0) == -1 && errno == EINTR) {
    }
  }).detach();
}

bool Launch(std::string program, std::string_view url) {
  std::string argument(url);
  std::array<char*, 3> argv = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    Log::Error("cannot run " + program + " to open an address: " + std::generic_category().message(error));
    return false;
  }
  ReapWhenDone(child);
  return true;
}
#endif

}  // namespace

bool OpenUrl(std::string_view url) {
  if (const std::optional<std::string> refusal = RefusalOf(url)) {
    Log::Warning("not opening " + *refusal);
    return false;
  }
  const OpenerSettings& settings = Settings();
  if (settings.opener) return settings.opener(url);
  return Launch(settings.program, url);
}

void SetUrlOpener(std::function<bool(std::string_view url)> opener) { Settings().opener = std::move(opener); }

void SetOpenerProgram(std::string program) { Settings().program = std::move(program); }

}  // namespace platform
