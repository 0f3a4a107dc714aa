/*
 * Counts down in OnFrame while startTimer is set, passing the time-out to the scene controller and
 * the clock text to the HUD, both looked up on the object tagged MAIN. Stopping keeps timeLeft, so
 * starting without a time resumes from there.
 */
#include "scenes/timer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/fields.h"
#include "scenes/game_controller.h"
#include "scenes/gui_controller.h"
#include "platform/core/world.h"

namespace game {

std::string FormatClock(float seconds) {
  const long long hundredths = std::llround(static_cast<double>(seconds) * 100.0);
  // The sign is printed apart because whole / 100 would lose it above -1: -0.5 becomes -50
  // hundredths and prints "-00.50".
  const long long whole = std::llabs(hundredths);
  char text[32];
  std::snprintf(text, sizeof text, "%s%02lld.%02lld", hundredths < 0 ? "-" : "", whole / 100, whole % 100);
  return text;
}

void Timer::Describe(platform::TypeBuilder<Timer>& t) {
  t.Readable("timeLeft", &Timer::timeLeft);
  t.Readable("startTimer", &Timer::startTimer);
  t.Readable("gameCtrl", &Timer::gameCtrl);
  t.Readable("guiCtrl", &Timer::guiCtrl);
  // A named call takes one argument kind; the float form is the one the
  // missions and the scene's controls use.
  t.Message<float>("StartTimer", &Timer::StartTimer);
  t.Message("StopTimer", &Timer::StopTimer);
}

void Timer::OnCreated() {
  if (platform::GameObject* main = world().FindWithTag("MAIN")) {
    gameCtrl = main->GetComponent<GameController>();
    guiCtrl = main->GetComponent<GUIController>();
  }
}

void Timer::StartTimer(float time) {
  timeLeft = time;
  startTimer = true;
}

void Timer::StartTimer() { startTimer = true; }

void Timer::StopTimer() { startTimer = false; }

void Timer::OnFrame() {
  if (!startTimer) return;
  timeLeft -= world().time().deltaTime();
  if (timeLeft <= 0) {
    // Cleared before TimeIsOut runs, so a StartTimer made inside that call stays in force.
    startTimer = false;
    timeLeft = 0;
    if (gameCtrl) gameCtrl->TimeIsOut();
  }
  if (guiCtrl) guiCtrl->ShowTimer(FormatClock(timeLeft));
}

}  // namespace game
