/*
 * Binds the names of the two AdsPeriodically settings to the fields that hold them.
 */
#include "ads/ads_triggers.h"

#include "platform/core/fields.h"

namespace game {

void AdsPeriodically::Describe(platform::TypeBuilder<AdsPeriodically>& t) {
  t.Setting("showImmediate", &AdsPeriodically::showImmediate);
  t.Setting("initTimeToShowAds", &AdsPeriodically::initTimeToShowAds);
}

}  // namespace game
