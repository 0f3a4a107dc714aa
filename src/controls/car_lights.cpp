/*
 * Keeps the on/off flags of one car's lights and draws them on lamp materials, glow sprites and
 * HUD buttons. The press methods flip the flags and restart the blink clock `time`; OnFrame runs
 * that clock down and redraws whichever sides are on. Headlights, rear and stop lamps don't blink,
 * so they are drawn once, in the call that changes them. All drawing ends in a few helpers that
 * skip what is not set, so a car may lack lamps, sprites or buttons.
 */
#include "controls/car_lights.h"

#include "controls/car_buttons.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

// Member pointers instead of objects let one constant serve every car: Blink and ShowSide apply
// them to their own `this`.
const CarLights::Side CarLights::kLeft = {
    &CarLights::leftLightOn,
    {&CarLights::backLeftLight, &CarLights::frontLeftLight},
    {&CarLights::backLeftLightSprite, &CarLights::frontLeftLightSprite},
    &CarLights::btnLeftLight,
    &CarLights::leftLightColor,
};

const CarLights::Side CarLights::kRight = {
    &CarLights::rightLightOn,
    {&CarLights::backRightLight, &CarLights::frontRightLight},
    {&CarLights::backRightLightSprite, &CarLights::frontRightLightSprite},
    &CarLights::btnRightLight,
    &CarLights::rightLightColor,
};

void CarLights::Describe(platform::TypeBuilder<CarLights>& t) {
  t.Setting("delay", &CarLights::delay);
  t.Setting("lightOnMaterial", &CarLights::lightOnMaterial);
  t.Setting("lightOnMaterialPovorot", &CarLights::lightOnMaterialPovorot);
  t.Setting("lightOffMaterial", &CarLights::lightOffMaterial);
  t.Setting("backLeftLightSprite", &CarLights::backLeftLightSprite);
  t.Setting("backRightLightSprite", &CarLights::backRightLightSprite);
  t.Setting("frontLeftLightSprite", &CarLights::frontLeftLightSprite);
  t.Setting("frontRightLightSprite", &CarLights::frontRightLightSprite);
  t.Setting("stopLightSprite", &CarLights::stopLightSprite);
  t.Setting("rearLightSprite", &CarLights::rearLightSprite);
  t.Setting("backLeftLight", &CarLights::backLeftLight);
  t.Setting("backRightLight", &CarLights::backRightLight);
  t.Setting("frontLeftLight", &CarLights::frontLeftLight);
  t.Setting("frontRightLight", &CarLights::frontRightLight);
  t.Setting("rearLight", &CarLights::rearLight);
  t.Setting("stopLight", &CarLights::stopLight);
  t.Setting("frontLight", &CarLights::frontLight);
  t.Setting("spotlight1", &CarLights::spotlight1);
  t.Setting("spotlight2", &CarLights::spotlight2);
  t.Setting("horn", &CarLights::horn);
  t.Setting("leftLightColor", &CarLights::leftLightColor);
  t.Setting("rightLightColor", &CarLights::rightLightColor);
  t.Setting("emergencyLightColor", &CarLights::emergencyLightColor);
  t.Setting("frontLightColor", &CarLights::frontLightColor);
  t.Setting("alphaBtnOff", &CarLights::alphaBtnOff);
  t.Setting("alphaBtnOn", &CarLights::alphaBtnOn);
  t.Readable("btnLeftLight", &CarLights::btnLeftLight);
  t.Readable("btnRightLight", &CarLights::btnRightLight);
  t.Readable("btnEmergencyLight", &CarLights::btnEmergencyLight);
  t.Readable("btnFrontLight", &CarLights::btnFrontLight);
  t.Readable("leftLightOn", &CarLights::leftLightOn);
  t.Readable("rightLightOn", &CarLights::rightLightOn);
  t.Readable("emergencyLightOn", &CarLights::emergencyLightOn);
  t.Readable("frontLightOn", &CarLights::frontLightOn);
  t.Readable("time", &CarLights::time);
  t.Readable("audioS", &CarLights::audioS);
  t.Message("OnLeftLight", &CarLights::OnLeftLight);
  t.Message("OnRightLight", &CarLights::OnRightLight);
  t.Message("EmergencyLight", &CarLights::EmergencyLight);
  t.Message("OffLeftRightLight", &CarLights::OffLeftRightLight);
  t.Message("FrontLight", &CarLights::FrontLight);
  t.Message("Horn", &CarLights::Horn);
  t.Message("RearMove", &CarLights::RearMove);
  t.Message("StopMove", &CarLights::StopMove);
}

void CarLights::OnFirstFrame() {
  // The source is added before the search for the buttons, so the horn works in a scene that has
  // no CarButtons.
  audioS = gameObject().AddComponent<platform::AudioSource>();
  audioS->clip = horn;

  platform::GameObject* main = world().FindWithTag("MAIN");
  const CarButtons* buttons = main ? main->GetComponent<CarButtons>() : nullptr;
  if (!buttons) return;
  btnLeftLight = buttons->btnLeftLight;
  btnRightLight = buttons->btnRightLight;
  btnEmergencyLight = buttons->btnEmergencyLight;
  btnFrontLight = buttons->btnFrontLight;
  // Gives the buttons their off look at once, since a button is otherwise redrawn only by a press
  // or a blink.
  for (const auto* button : {&btnLeftLight, &btnRightLight, &btnEmergencyLight, &btnFrontLight})
    SetOffLook(button->get());
}

void CarLights::OnFrame() {
  // The clock runs even with both sides off; that does no harm because each press sets it back to
  // `delay`.
  time -= world().time().deltaTime();
  // The right side reads the clock as the left side left it, so in the frame
  // the clock wraps it is reset there too.
  Blink(kLeft);
  Blink(kRight);
}

void CarLights::Blink(const Side& side) {
  if (!(this->*side.on)) return;
  if (time < 0) time = delay;
  else ShowSide(side, time < delay / 2);
}

// Draws one side in one state without touching its flag or the clock. The lit lamps use the
// indicators' own material, while the dark ones share the off material with the other lamps.
void CarLights::ShowSide(const Side& side, bool lit) {
  platform::Material* material = lit ? lightOnMaterialPovorot.shared : lightOffMaterial.shared;
  for (auto lamp : side.lamps) SetLamp(this->*lamp, material);
  for (auto sprite : side.sprites) Show(this->*sprite, lit);
  platform::Image* button = (this->*side.button).get();
  if (lit) SetOnLook(button, this->*side.color);
  else SetOffLook(button);
}

// Toggles the left indicator and leaves the right one off. Both sides are drawn dark first,
// because Blink skips a side whose flag is off and would leave it lit if the press came in the lit
// half.
void CarLights::OnLeftLight() {
  OffLeftRightLight();
  if (emergencyLightOn) {
    emergencyLightOn = false;
    // The hazard lights had set this flag too. Clearing it makes the toggle below yield true, so a
    // left press during hazard lights leaves the left side blinking instead of turning everything
    // off.
    leftLightOn = false;
    SetOffLook(btnEmergencyLight.get());
  }
  rightLightOn = false;
  leftLightOn = !leftLightOn;
  // Restarting the clock gives each press a full dark half before the first flash.
  time = delay;
}

// The mirror of OnLeftLight: pressed during hazard lights it leaves only the right side on, and
// pressed twice it ends with both off.
void CarLights::OnRightLight() {
  OffLeftRightLight();
  if (emergencyLightOn) {
    emergencyLightOn = false;
    rightLightOn = false;
    SetOffLook(btnEmergencyLight.get());
  }
  leftLightOn = false;
  rightLightOn = !rightLightOn;
  time = delay;
}

// Both side flags take the hazard state, so an indicator that was already on is absorbed: hazard
// on and off again leaves both sides off. The sides then blink through the same Blink calls and
// one clock, which keeps them in step.
void CarLights::EmergencyLight() {
  emergencyLightOn = !emergencyLightOn;
  OffLeftRightLight();
  time = delay;
  leftLightOn = emergencyLightOn;
  rightLightOn = emergencyLightOn;
  if (emergencyLightOn) SetOnLook(btnEmergencyLight.get(), emergencyLightColor);
  else SetOffLook(btnEmergencyLight.get());
}

// Only the look changes here. Flags and clock stay as they are, so a side whose flag is still on
// is drawn again by Blink; callers that want it off must clear the flag too.
void CarLights::OffLeftRightLight() {
  for (const Side* side : {&kLeft, &kRight}) {
    for (auto sprite : side->sprites) Show(this->*sprite, false);
    for (auto lamp : side->lamps) SetLamp(this->*lamp, lightOffMaterial.shared);
    SetOffLook((this->*side->button).get());
  }
}

// The lamp, both beams and the button all follow the one flag, so they can't drift apart.
void CarLights::FrontLight() {
  frontLightOn = !frontLightOn;
  SetLamp(frontLight, frontLightOn ? lightOnMaterial.shared : lightOffMaterial.shared);
  Show(spotlight1, frontLightOn);
  Show(spotlight2, frontLightOn);
  if (frontLightOn) SetOnLook(btnFrontLight.get(), frontLightColor);
  else SetOffLook(btnFrontLight.get());
}

void CarLights::Horn() {
  if (audioS) audioS->Play();
}

// The state comes from the caller and is not stored. The sprites switch even when the car has no
// rear lamp object.
void CarLights::RearMove(bool on) {
  if (rearLight) SetLamp(rearLight, on ? lightOnMaterial.shared : lightOffMaterial.shared);
  for (const auto& sprite : rearLightSprite) Show(sprite, on);
}

void CarLights::StopMove(bool on) {
  SetLamp(stopLight, on ? lightOnMaterial.shared : lightOffMaterial.shared);
  for (const auto& sprite : stopLightSprite) Show(sprite, on);
}

void CarLights::SetBtnAlpha(platform::Image* img, float alphaBtn) {
  if (img) img->color.a = alphaBtn;
}

// The order matters: assigning the whole colour also overwrites its alpha, so the button's alpha
// has to be set afterwards.
void CarLights::SetOnLook(platform::Image* img, platform::Color color) const {
  if (!img) return;
  img->color = color;
  SetBtnAlpha(img, alphaBtnOn);
}

void CarLights::SetOffLook(platform::Image* img) const {
  if (!img) return;
  img->color = platform::Color::White();
  SetBtnAlpha(img, alphaBtnOff);
}

// Assigns the shared material itself, so lamps given the same one refer to a single asset. An
// object without a Renderer is skipped.
void CarLights::SetLamp(const platform::Ref<platform::GameObject>& lamp, platform::Material* material) {
  // A material left unset leaves the lamp as it is rather than bare.
  if (!lamp || !material) return;
  if (auto* renderer = lamp->GetComponent<platform::Renderer>()) renderer->SetSharedMaterial(material);
}

void CarLights::Show(const platform::Ref<platform::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace game
