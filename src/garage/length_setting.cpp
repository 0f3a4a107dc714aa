/*
 * Lowers a car by moving transforms vertically, in one of two ways chosen by isGarage. The garage
 * way computes from heights recorded in OnCreated, so it can be repeated, while the play way
 * shifts parts from where they stand, so each call adds up.
 */
#include "garage/length_setting.h"

#include <cmath>

#include "garage/common_part.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

namespace {

void SetLocalHeight(platform::Transform& t, float y) {
  platform::Vec3 p = t.localPosition();
  p.y = y;
  t.SetLocalPosition(p);
}

}  // namespace

void LengthSetting::Describe(platform::TypeBuilder<LengthSetting>& t) {
  t.Setting("wheelDeltaPosY", &LengthSetting::wheelDeltaPosY);
  t.Setting("wheels", &LengthSetting::wheels);
  t.Setting("isGarage", &LengthSetting::isGarage);
  t.Setting("carParts", &LengthSetting::carParts);
  t.Readable("car", &LengthSetting::car);
  t.Readable("wheelPosY", &LengthSetting::wheelPosY);
  t.Readable("carPosY", &LengthSetting::carPosY);
  t.Message("OnBtnPart", &LengthSetting::OnBtnPart);
}

void LengthSetting::OnCreated() {
  car = CarRootOf(gameObject());
  // Only the first wheel is measured and its height serves for all of them, so the wheels are
  // taken to sit level.
  if (!wheels.empty() && wheels[0]) wheelPosY = wheels[0]->localPosition().y;
  if (car) carPosY = car->transform().localPosition().y;
}

void LengthSetting::OnBtnPart(bool isSelected) {
  if (!isSelected) return;
  if (isGarage) LowerGarageModel();
  else LowerPlayModel();
}

void LengthSetting::LowerGarageModel() {
  for (const auto& wheel : wheels)
    if (wheel) SetLocalHeight(*wheel, wheelPosY + wheelDeltaPosY);
  // With a delta of 0.1, wheels at 0.3 and the car at 1.0, the wheels go to 0.4 and the car to 1.0
  // - 0.1 - 0.05 = 0.85.
  if (car) SetLocalHeight(car->transform(), carPosY - wheelDeltaPosY - std::fabs(wheelDeltaPosY * kCarDropShare));
}

void LengthSetting::LowerPlayModel() {
  for (const auto& part : carParts)
    if (part) SetLocalHeight(*part, part->localPosition().y - wheelDeltaPosY);
}

}  // namespace game
