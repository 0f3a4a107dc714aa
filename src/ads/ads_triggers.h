#pragma once
// Scene-placed triggers for interstitials. When interstitials are asked for
// is not settled, so for now these components do nothing: they let scenes
// mark the places where a trigger belongs.

#include "platform/engine/behaviour.h"

namespace game {

class AdsPeriodically : public platform::Behaviour {
  KB_COMPONENT(AdsPeriodically)
 public:
  // Settings
  bool showImmediate = false;
  float initTimeToShowAds = 0;
};

class AdsRunAtStart : public platform::Behaviour {
  KB_COMPONENT_PLAIN(AdsRunAtStart)
};

class AdsTester : public platform::Behaviour {
  KB_COMPONENT_PLAIN(AdsTester)
};

}  // namespace game
