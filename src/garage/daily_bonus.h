#pragma once
// The daily bonus of one colour of one car: once the car is owned, a
// deadline 24 hours of real time ahead is stored, both labels count down to
// it, and when it is reached the garage opens the colour.
// - The deadline is taken once per car and colour and never moved, so time
//   spent with the game closed counts. It is stored under "LastPlayTime_" +
//   carNum + "_" + colorNum as local date-and-time text in the pattern of the
//   game setting "dateTimeFormat" (default "%m/%d/%Y %H:%M:%S"), without the
//   fraction of a second; a text naming a wall time of the hour repeated when
//   the clocks go back reads as its later instant. A stored text that does
//   not read leaves the deadline at the time of the attempt, so the colour
//   opens on the next frame.
// - A day is 24 hours also when the clocks change: the countdown shows the
//   real time left and the colour opens when it reaches zero.
// - Idle from creation when the colour is already open or the car is not
//   owned (car 0 is owned from the start); PlayerBuyedCar starts it.
// - The labels show hours, minutes and seconds of the time left, in whole
//   seconds once the running second has begun ("23:59:59" from the first
//   frame); whole days are not shown, and time already past shows as
//   "00:00:00".
// - Put it on its car's model, active only while that car is on the stand:
//   the colour it opens is the one of the paint component active then.
// - Times are instants from the game clock (Clock::UtcNow), read and written
//   in the process's local zone.

#include <chrono>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/services/clock.h"
#include "platform/ui/ui.h"

namespace game {

class DailyBonus : public platform::Behaviour {
  KB_COMPONENT(DailyBonus)
 public:
  static constexpr std::string_view kDefaultDateTimeFormat = "%m/%d/%Y %H:%M:%S";
  static constexpr std::string_view kDateTimeFormatSetting = "dateTimeFormat";
  static constexpr std::chrono::hours kCountdown{24};

  // Settings
  int carNum = 0;
  int colorNum = 0;
  platform::Ref<platform::Text> timer;
  platform::Ref<platform::Text> timer2;

  // State
  platform::Clock::TimePoint dateNow{};
  platform::Clock::TimePoint dateLate{};
  std::string formattedTime;
  bool isWorked = true;

  void CheckDailyBonus();
  void PlayerBuyedCar();

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

  // The deadline's key and text pattern.
  std::string LastPlayTimeKey() const;
  static std::string DateTimeFormat();

 private:
  static std::string FormatLeft(platform::Clock::TimePoint::duration left);
};

}  // namespace game
