#!/usr/bin/env bash
# Starts the game in a window when a display is there; otherwise plays the
# bundled demo scenario headless and says so.
set -eu
cd "$(dirname "$0")/.."
runner=build/release/kerbside
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && "$runner" play --probe >/dev/null 2>&1; then
  exec "$runner" play "$@"
fi
echo "No window available here: playing the bundled demo scenario headless."
demo_prefs="${TMPDIR:-/tmp}/kerbside-demo.db"
rm -f "$demo_prefs" "$demo_prefs-wal" "$demo_prefs-shm"
exec "$runner" run --script content/demo.txt --content content --prefs "$demo_prefs" --narrate
