/*
 * Opens the window, hands the play to the scenario runner and turns the failures it catches into a
 * message and exit code 2. What can be refused cheaply comes first: no display, then a recording
 * asked for together with a script. After that the recording is opened, the media files are
 * checked, the watcher is made and only then the window.
 */
#include "window/play.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "game/game_types.h"
#include "platform/data/bounded_file.h"
#include "platform/engine/scene_file.h"
#include "scenario.h"
#include "window/frame_timer.h"
#include "window/frontend.h"
#include "window/recorder.h"
#include "window/scene_watcher.h"
#include "window/window_host.h"

namespace window {
namespace {

// A variable that is set but empty counts as not set.
bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// The window lives only until the return; that it could be made is the whole answer, given as an
// exit code.
int Probe(WindowSize size) {
  try {
    GameWindow probe(size, false);
    return 0;
  } catch (const WindowError&) {
    return 1;
  }
}

// The pictures and sounds the window may read are looked at before it opens,
// so that one which is no file, or too big, ends the play before it starts.
void CheckMediaFiles(const std::filesystem::path& content) {
  struct Folder {
    const char* name;
    const char* extension;
    const platform::FileLimit& limit;
  };
  for (const Folder& folder : {Folder{"textures", ".png", platform::kPictureLimit},
                               Folder{"sprites", ".png", platform::kPictureLimit},
                               Folder{"audio", ".wav", platform::kSoundLimit}}) {
    // With an error code given, a folder that cannot be opened yields an empty range instead of an
    // exception, so content without an audio folder passes. Subfolders are not entered, and the
    // extension must match exactly: "a.PNG" is passed over.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(content / folder.name, error))
      if (entry.path().extension() == folder.extension)
        platform::CheckBoundedFile(entry.path(), folder.limit, entry.path().string());
  }
}

}  // namespace

bool HasDisplay() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY"); }

int Play(PlayOptions options, std::ostream& out, std::ostream& err) {
  if (!HasDisplay()) {
    // A probe answers by its exit code alone, so nothing is printed.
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
    // Recorder, watcher and frontend are declared before the host that is given them: locals are
    // destroyed in reverse order, so they outlive it.
    std::optional<Recorder> recorder;
    if (options.record) {
      recorder.emplace(*options.record);
      // The script holds frame times to the microsecond, so the run has to use the rounded one
      // too: 1/60 s becomes 0.016667.
      options.run.dt = FrameTimer::Rounded(options.run.dt);
    }
    CheckMediaFiles(options.run.content);
    // The watcher reads game.json now, before the run boots the game: its
    // settings must be known by then.
    game::RegisterAllTypes();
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
    err << runner::Printable(e.what()) << "\n";
    return 2;
  } catch (const platform::FileRefused& e) {
    err << "kerbside: " << runner::Printable(e.what()) << "\n";
    return 2;
  }
}

}  // namespace window
