/*
 * Makes the object's children flicker in an endless routine: off, on and off for short random
 * times, then on for a steady spell before the next round.
 */
#include "world/broken_lamp.h"
#include "platform/core/world.h"

#include <vector>

namespace game {

void BrokenLamp::OnEnabled() {
  // Until the first frame the flag is false and the lights are left alone; a later enabling lights
  // them even if the lamp was disabled in a dark phase.
  if (blinkingStarted_) SwitchLights(true);
}

void BrokenLamp::OnFirstFrame() {
  blinkingStarted_ = true;
  StartRoutine(Blinking());
}

platform::Routine BrokenLamp::Blinking() {
  for (;;) {
    SwitchLights(false);
    co_await platform::Wait(RandomSeconds(0, kFlickerMax));
    SwitchLights(true);
    co_await platform::Wait(RandomSeconds(0, kFlickerMax));
    SwitchLights(false);
    co_await platform::Wait(RandomSeconds(0, kFlickerMax));
    SwitchLights(true);
    co_await platform::Wait(RandomSeconds(kSteadyMin, kSteadyMax));
  }
}

float BrokenLamp::RandomSeconds(float min, float max) { return world().random().Range(min, max); }

void BrokenLamp::SwitchLights(bool on) {
  // A copy: switching a light may run callbacks that change the children.
  for (platform::GameObject* light : std::vector<platform::GameObject*>(gameObject().children())) light->SetActive(on);
}

}  // namespace game
