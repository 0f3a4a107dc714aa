#pragma once
// Operations for interface controls: load a scene, open an address, freeze
// or resume the game, load the running scene again.
// - Freezing is a time scale of 1e-9 (never 0) with all audio paused;
//   resuming is a time scale of 1 with audio playing.
// - Loads happen at the end of the frame; addresses go through the engine's
//   safe opener (http, https and market addresses only).

#include <string>

#include "platform/engine/behaviour.h"

namespace game {

class Utils : public platform::Behaviour {
  KB_COMPONENT(Utils)
 public:
  static constexpr float kFrozenTimeScale = 1e-9f;

  void LoadScene(std::string scene);
  void OpenUrl(std::string url);
  void OnPause(bool pause);
  void RestartScene();
};

}  // namespace game
