#pragma once
// The splash scene's logo: tinted black when created, it brightens to its
// own colours, stays showLogoDelay seconds (scaled time), then turns
// transparent and the next scene loads.
// - Every frame each channel of the tint, as a whole number 0..255 (the
//   colour clamped to 0..1, times 255, rounded), moves the fraction t of
//   the way to its target, cut to a whole number towards zero; the target
//   is colorBlack (opaque white) while `up`, colorWhite (transparent white)
//   after ShowLogo.
// - t is fadeSpeed times the scaled time since the game started, at most 1:
//   the change is gradual only during the game's first 1 / fadeSpeed
//   seconds; a splash shown later changes in one frame.
// - Once hidden (not `up`) and the tint's alpha at most 0.01, nextLevelName
//   loads at the end of that frame; an empty name stays on the splash.
// - Without an image on its object the fader tints nothing and loads nothing.
// Readable: the three target tints as colours of 0..255 channels.

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/ui/ui.h"

namespace game {

class ScreenFader1 : public platform::Behaviour {
  KB_COMPONENT(ScreenFader1)
 public:
  // A tint as whole channels, 0..255 each.
  struct Channels {
    int r = 0, g = 0, b = 0, a = 0;
  };
  static constexpr float kLoadAtAlpha = 0.01f;

  // Settings
  float fadeSpeed = 1.5f;
  float showLogoDelay = 5;
  std::string nextLevelName;

  // State
  platform::Ref<platform::Image> image;
  Channels colorWhite1{0, 0, 0, 255};
  Channels colorBlack{255, 255, 255, 255};
  Channels colorWhite{255, 255, 255, 0};
  bool up = true;

  void ShowLogo();

  void OnCreated() override;
  void OnFrame() override;

  static Channels ToChannels(platform::Color color);
  static platform::Color ToColor(Channels channels);

 private:
  void LoadNextLevel();
};

}  // namespace game
