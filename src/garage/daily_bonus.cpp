/*
 * Runs the countdown that opens one colour. Creation decides from the store whether it is active,
 * the first frame obtains the deadline, and the frame step refreshes the labels until the deadline
 * has passed and the garage is told to open the colour. The isWorked flag gates both the first
 * lookup and the frame step; buying the car sets it and fetches the deadline at once.
 */
#include "garage/daily_bonus.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "garage/color_state.h"
#include "garage/garage_controller.h"
#include "platform/core/fields.h"
#include "platform/data/prefs_store.h"
#include "platform/engine/scene_file.h"
#include "platform/core/world.h"

namespace game {

namespace {

using platform::Clock;

platform::PrefsStore& Store() { return platform::PrefsStore::Current(); }

}  // namespace

void DailyBonus::Describe(platform::TypeBuilder<DailyBonus>& t) {
  t.Setting("carNum", &DailyBonus::carNum);
  t.Setting("colorNum", &DailyBonus::colorNum);
  t.Setting("timer", &DailyBonus::timer);
  t.Setting("timer2", &DailyBonus::timer2);
  t.Readable("dateNow", [](const DailyBonus& b) { return platform::FormatLocalTime(b.dateNow, DateTimeFormat()); });
  t.Readable("dateLate", [](const DailyBonus& b) { return platform::FormatLocalTime(b.dateLate, DateTimeFormat()); });
  t.Readable("formattedTime", &DailyBonus::formattedTime);
  t.Readable("isWorked", &DailyBonus::isWorked);
  t.Message("CheckDailyBonus", &DailyBonus::CheckDailyBonus);
  t.Message("PlayerBuyedCar", &DailyBonus::PlayerBuyedCar);
}

std::string DailyBonus::LastPlayTimeKey() const {
  return "LastPlayTime_" + std::to_string(carNum) + "_" + std::to_string(colorNum);
}

std::string DailyBonus::DateTimeFormat() {
  return platform::GameSettings::String(kDateTimeFormatSetting, kDefaultDateTimeFormat);
}

void DailyBonus::OnCreated() {
  const std::string stateKey = ColorStateKey(carNum, colorNum);
  // Opened has the value 0, so the key's presence is tested first: a missing entry read as zero
  // would otherwise count as open.
  if (Store().Contains(stateKey) && Store().ReadInt(stateKey) == static_cast<int>(ColorState::Opened)) isWorked = false;
  if (!Store().Contains(GarageController::CarOpenKey(carNum)) && carNum != 0) isWorked = false;
}

void DailyBonus::OnFirstFrame() {
  if (isWorked) CheckDailyBonus();
}

void DailyBonus::CheckDailyBonus() {
  dateNow = Clock::UtcNow();
  dateLate = dateNow;
  const std::string key = LastPlayTimeKey();
  if (!Store().Contains(key)) {
    // A day of real time, also on the days the clocks change.
    dateLate = Clock::Clamped(dateNow + kCountdown);
    // The deadline in memory keeps its fraction of a second, while the text does not, so a later
    // run may count down to a moment up to a second earlier.
    Store().WriteString(key, platform::FormatLocalTime(dateLate, DateTimeFormat()));
    return;
  }
  if (auto stored = platform::ParseLocalTime(Store().ReadString(key), DateTimeFormat())) dateLate = *stored;
}

void DailyBonus::PlayerBuyedCar() {
  isWorked = true;
  CheckDailyBonus();
}

void DailyBonus::OnFrame() {
  if (!isWorked) return;
  const Clock::TimePoint now = Clock::UtcNow();
  formattedTime = FormatLeft(dateLate - now);
  if (timer) timer->text = formattedTime;
  if (timer2) timer2->text = formattedTime;
  if (dateLate < now) {
    if (auto* garage = world().FindObjectOfType<GarageController>()) garage->OpenedTimeColor();
    // Clearing the flag limits the opening to one frame. The labels keep the text set just above,
    // which is "00:00:00" because the time left was already negative.
    isWorked = false;
  }
}

std::string DailyBonus::FormatLeft(Clock::TimePoint::duration left) {
  // The whole seconds left once the running second has begun, so a full day
  // reads 23:59:59 from the first frame; time already past reads as nothing
  // left rather than as negative parts.
  const long long total = std::max<long long>(0, std::chrono::ceil<std::chrono::seconds>(left).count() - 1);
  char text[16];
  // The remainders keep each part to two digits, so the text needs 8 characters and a terminator.
  // A total of 90061 seconds (25 hours, 1 minute, 1 second) reads "01:01:01".
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600 % 24, total / 60 % 60, total % 60);
  return text;
}

}  // namespace game
