#pragma once
// Handing a web address to the desktop, so that the user's browser or store
// opens it. Main thread only.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Opens the address with the opener program, or hands it to the opener set by
// SetUrlOpener. Only http:, https: and market: addresses without control
// characters are accepted; anything else returns false, opens nothing and
// logs a warning saying why ("not opening a \"mailto\" address (only http,
// https and market addresses open)"), naming the scheme but never the rest
// of the address.
// The program gets the address as its only argument, without a shell in
// between, and is not waited for; it is reaped when it ends. Returns whether
// the program could be started (or what the installed opener returned).
bool OpenUrl(std::string_view url);

// Replaces launching a program, e.g. to capture addresses in tests or a
// headless run. An empty function goes back to launching the program.
void SetUrlOpener(std::function<bool(std::string_view url)> opener);

// The program OpenUrl runs, looked up on PATH unless it contains a slash.
void SetOpenerProgram(std::string program);
inline constexpr std::string_view kDefaultOpenerProgram = "xdg-open";

}  // namespace platform
