#include "window/play.h"

#include <cstdlib>
#include <iostream>

#include "window/frontend.h"
#include "window/window_host.h"

namespace window {
namespace {

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

int Probe(WindowSize size) {
  try {
    GameWindow probe(size, false);
    return 0;
  } catch (const WindowError&) {
    return 1;
  }
}

}  // namespace

bool HasDisplay() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY"); }

int Play(PlayOptions options, std::ostream& out, std::ostream& err) {
  if (!HasDisplay()) {
    if (options.probe) return 1;
    err << "kerbside: there is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so no window can "
           "open; `kerbside run` plays headless\n";
    return 2;
  }
  if (options.probe) return Probe(options.size);
  options.run.firstSceneByDefault = true;
  try {
    Frontend frontend(options.size, options.run.content);
    WindowHost host(frontend, options.run.screenshotDir.value_or("."));
    return runner::RunScenario(options.run, host, out, err);
  } catch (const WindowError& e) {
    err << "kerbside: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace window
