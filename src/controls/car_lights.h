#pragma once
// The lamps of one car: blinking turn indicators and hazard lights, the
// headlights with their two beams, rear and stop lamps, and a one-shot horn.
// Lamps change by material, glow sprites and beams by being shown or hidden.
// The four light buttons of the HUD (taken from the CarButtons of the object
// tagged "MAIN") show the state: the lit colour at alphaBtnOn while on,
// white at alphaBtnOff while off.
//
// The blink clock counts down from `delay`: each period is dark for its first
// half and lit for its second, so an indicator switched on starts dark.

#include <vector>

#include "platform/data/assets.h"
#include "platform/audio/audio.h"
#include "platform/engine/behaviour.h"
#include "platform/render/rendering.h"
#include "platform/ui/ui.h"

namespace game {

class CarLights : public platform::Behaviour {
  KB_COMPONENT(CarLights)
 public:
  // Settings
  float delay = 0;
  platform::MaterialSlot lightOnMaterial;
  platform::MaterialSlot lightOnMaterialPovorot;
  platform::MaterialSlot lightOffMaterial;
  platform::Ref<platform::GameObject> backLeftLightSprite;
  platform::Ref<platform::GameObject> backRightLightSprite;
  platform::Ref<platform::GameObject> frontLeftLightSprite;
  platform::Ref<platform::GameObject> frontRightLightSprite;
  std::vector<platform::Ref<platform::GameObject>> stopLightSprite;
  std::vector<platform::Ref<platform::GameObject>> rearLightSprite;
  platform::Ref<platform::GameObject> backLeftLight;
  platform::Ref<platform::GameObject> backRightLight;
  platform::Ref<platform::GameObject> frontLeftLight;
  platform::Ref<platform::GameObject> frontRightLight;
  platform::Ref<platform::GameObject> rearLight;
  platform::Ref<platform::GameObject> stopLight;
  platform::Ref<platform::GameObject> frontLight;
  platform::Ref<platform::GameObject> spotlight1;
  platform::Ref<platform::GameObject> spotlight2;
  const platform::AudioClip* horn = nullptr;
  platform::Color leftLightColor;
  platform::Color rightLightColor;
  platform::Color emergencyLightColor;
  platform::Color frontLightColor;
  float alphaBtnOff = 0;
  float alphaBtnOn = 0;

  // State
  platform::Ref<platform::Image> btnLeftLight;
  platform::Ref<platform::Image> btnRightLight;
  platform::Ref<platform::Image> btnEmergencyLight;
  platform::Ref<platform::Image> btnFrontLight;
  bool leftLightOn = false;
  bool rightLightOn = false;
  bool emergencyLightOn = false;
  bool frontLightOn = false;
  float time = 0;
  platform::Ref<platform::AudioSource> audioS;

  void OnLeftLight();
  void OnRightLight();
  void EmergencyLight();
  void OffLeftRightLight();
  void FrontLight();
  void Horn();
  void RearMove(bool on);
  void StopMove(bool on);
  static void SetBtnAlpha(platform::Image* img, float alphaBtn);

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  // One side's indicator: its two lamps, two sprites, button and lit colour.
  struct Side {
    bool CarLights::*on;
    platform::Ref<platform::GameObject> CarLights::*lamps[2];
    platform::Ref<platform::GameObject> CarLights::*sprites[2];
    platform::Ref<platform::Image> CarLights::*button;
    platform::Color CarLights::*color;
  };
  static const Side kLeft;
  static const Side kRight;

  void Blink(const Side& side);
  void ShowSide(const Side& side, bool lit);
  void SetOnLook(platform::Image* img, platform::Color color) const;
  void SetOffLook(platform::Image* img) const;
  static void SetLamp(const platform::Ref<platform::GameObject>& lamp, platform::Material* material);
  static void Show(const platform::Ref<platform::GameObject>& object, bool shown);
};

}  // namespace game
