#include "platform/services/desktop.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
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

bool HasAllowedScheme(std::string_view url) {
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), ToLower);
  return scheme == "http" || scheme == "https" || scheme == "market";
}

bool HasControlCharacters(std::string_view url) {
  return std::any_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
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
  if (!HasAllowedScheme(url) || HasControlCharacters(url)) return false;
  const OpenerSettings& settings = Settings();
  if (settings.opener) return settings.opener(url);
  return Launch(settings.program, url);
}

void SetUrlOpener(std::function<bool(std::string_view url)> opener) { Settings().opener = std::move(opener); }

void SetOpenerProgram(std::string program) { Settings().program = std::move(program); }

}  // namespace platform
