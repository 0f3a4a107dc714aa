#pragma once
// Full screen or a window, as the player last chose: F11 or Alt+Enter
// switches, the choice is kept in the store under "Fullscreen" (int 0 or 1)
// and a later `play` starts so; `play --fullscreen` starts in full screen
// whatever the store says, and changes nothing in it. Full screen takes the
// desktop's size as it is (no change of video mode), and the 16:9 picture
// sits between bars there as in a window of any shape.

namespace window {

inline constexpr const char* kFullscreenKey = "Fullscreen";

bool StoredFullscreen();
void StoreFullscreen(bool fullscreen);

}  // namespace window
