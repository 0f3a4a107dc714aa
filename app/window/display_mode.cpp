/*
 * Keeps the full-screen choice as an int in the store, where only 1 means full screen.
 */
#include "window/display_mode.h"

#include "platform/data/prefs_store.h"

namespace window {

bool StoredFullscreen() { return platform::PrefsStore::Current().ReadInt(kFullscreenKey, 0) == 1; }

void StoreFullscreen(bool fullscreen) {
  platform::PrefsStore::Current().WriteInt(kFullscreenKey, fullscreen ? 1 : 0);
}

}  // namespace window
