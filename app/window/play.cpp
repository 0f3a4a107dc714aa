#include "window/play.h"

#include <cstdlib>
#include <iostream>

#include "platform/engine/scene_file.h"
#include "window/frame_timer.h"
#include "window/frontend.h"
#include "window/recorder.h"
#include "window/scene_watcher.h"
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
  if (options.record && options.run.script) {
    err << "kerbside: --record records a person's play; it cannot be given with --script\n";
    return 2;
  }
  options.run.firstSceneByDefault = true;
  try {
    std::optional<Recorder> recorder;
    if (options.record) {
      recorder.emplace(*options.record);
      options.run.dt = FrameTimer::Rounded(options.run.dt);
    }
    std::optional<SceneWatcher> watcher;
    if (options.watch) watcher.emplace(options.run.content);
    Frontend frontend(options.size, options.run.content);
    WindowHost host(frontend, options.run.screenshotDir.value_or("."));
    if (recorder) host.Record(*recorder);
    if (options.fullscreen) host.StartFullscreen();
    if (watcher) host.Watch(*watcher, err);
    return runner::RunScenario(options.run, host, out, err);
  } catch (const WindowError& e) {
    err << "kerbside: " << e.what() << "\n";
    return 2;
  } catch (const RecordError& e) {
    err << "kerbside: " << e.what() << "\n";
    return 2;
  } catch (const platform::ContentError& e) {
    err << e.what() << "\n";
    return 2;
  }
}

}  // namespace window
