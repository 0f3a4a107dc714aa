#pragma once
// `kerbside play`: the game in a desktop window.
//   kerbside play [--content DIR] [--prefs FILE] [--scene NAME] [--script FILE]
//                 [--screenshot-dir DIR] [--size WxH] [--seed N] [--record FILE] [--watch]
//                 [--fullscreen]
// - Starts at the content's first scene (the splash) unless --scene says
//   otherwise; a script loads its own scenes, as with `run`.
// - Without a display (neither DISPLAY nor WAYLAND_DISPLAY set) it says so
//   and exits 2; so it does when no window with OpenGL 3.3 can be opened.
// - With --script it exits with the runner's codes; without, 0 once play
//   has ended (the window closed, SIGTERM, or the game quitting), the store
//   flushed.
// - --record FILE writes the play as a scenario script that `run` replays
//   (see Recorder); it records a person's play, so not with --script, and
//   the first scene's frame runs for 1/60 s rounded to the microsecond, as
//   the recording writes it. A file that cannot be written exits 2 before
//   the window opens.
// - --watch loads the current scene again when its file changes (see
//   WindowHost), telling on stderr.
// - --fullscreen starts in full screen (see display_mode.h).
// - --probe opens no game: exit 0 when a window can be opened here, 1 when not.

#include <filesystem>
#include <iosfwd>
#include <optional>

#include "headless.h"
#include "window/game_window.h"

namespace window {

struct PlayOptions {
  runner::RunOptions run;
  WindowSize size;
  std::optional<std::filesystem::path> record;
  bool watch = false;
  bool fullscreen = false;
  bool probe = false;
};

bool HasDisplay();
int Play(PlayOptions options, std::ostream& out, std::ostream& err);

}  // namespace window
