/*
 * Fades an image's tint in and later out, with a scheduled ShowLogo call turning the direction
 * round. The current tint is not stored here: each frame it is read back from the image, stepped
 * and written again, so a colour set from elsewhere feeds into the fade. Once the fade out is
 * nearly complete, the next scene is requested.
 */
#include "menu/screen_fader1.h"

#include <cmath>

#include "platform/core/fields.h"
#include "platform/engine/engine.h"

namespace game {

namespace {

using Channels = ScreenFader1::Channels;

// Rounded, not cut, so that a channel survives ToColor and the way back even when the float
// product lands just below the whole number.
int ToChannel(float c) { return static_cast<int>(std::lround(platform::mathf::Clamp01(c) * 255)); }

// Truncated towards zero, as a whole-number colour would be.
int StepTowards(int current, int target, float t) {
  // The cut favours falling channels: 3 going to 0 with t = 0.1 gives 2.7, so 2, while 250 going
  // to 255 gives 250.5 and stays at 250. A rising channel at 254 reaches 255 only when t is 1.
  return static_cast<int>(static_cast<float>(current) + static_cast<float>(target - current) * t);
}

// Changes only the number type; unlike ToColor it does not divide by 255.
platform::Color Readable(Channels c) {
  return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), static_cast<float>(c.a)};
}

}  // namespace

void ScreenFader1::Describe(platform::TypeBuilder<ScreenFader1>& t) {
  t.Setting("fadeSpeed", &ScreenFader1::fadeSpeed);
  t.Setting("showLogoDelay", &ScreenFader1::showLogoDelay);
  t.SceneName("nextLevelName", &ScreenFader1::nextLevelName);
  t.Readable("image", &ScreenFader1::image);
  t.Readable("colorWhite1", [](const ScreenFader1& f) { return Readable(f.colorWhite1); });
  t.Readable("colorBlack", [](const ScreenFader1& f) { return Readable(f.colorBlack); });
  t.Readable("colorWhite", [](const ScreenFader1& f) { return Readable(f.colorWhite); });
  t.Readable("up", &ScreenFader1::up);
  t.Message("ShowLogo", &ScreenFader1::ShowLogo);
}

ScreenFader1::Channels ScreenFader1::ToChannels(platform::Color color) {
  return {ToChannel(color.r), ToChannel(color.g), ToChannel(color.b), ToChannel(color.a)};
}

platform::Color ScreenFader1::ToColor(Channels c) {
  return {static_cast<float>(c.r) / 255, static_cast<float>(c.g) / 255, static_cast<float>(c.b) / 255,
          static_cast<float>(c.a) / 255};
}

void ScreenFader1::OnCreated() {
  image = GetComponent<platform::Image>();
  if (image) image->color = ToColor(colorWhite1);
  Schedule(showLogoDelay, [this] { ShowLogo(); });
}

void ScreenFader1::OnFrame() {
  if (!image) return;
  const Channels current = ToChannels(image->color);
  // With fadeSpeed 1.5, t reaches 1 after two thirds of a second. With the default delay of 5 s
  // the fade out therefore takes a single frame.
  const float t = platform::mathf::Clamp01(fadeSpeed * static_cast<float>(world().time().time()));
  const Channels& target = up ? colorBlack : colorWhite;
  image->color = ToColor({StepTowards(current.r, target.r, t), StepTowards(current.g, target.g, t),
                          StepTowards(current.b, target.b, t), StepTowards(current.a, target.a, t)});
  // In whole channels the limit lies between 2 (2 / 255 is about 0.008, which loads) and 3 (about
  // 0.012, which does not).
  if (!up && image->color.a <= kLoadAtAlpha) LoadNextLevel();
}

void ScreenFader1::ShowLogo() { up = false; }

void ScreenFader1::LoadNextLevel() {
  if (!nextLevelName.empty()) engine().LoadScene(nextLevelName);
}

}  // namespace game
