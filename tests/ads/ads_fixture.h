#pragma once
// An engine with the deferred-call host, over the simulated SDK with its
// default latencies, driven frame by frame with a fixed frame time: before
// each frame the SDK's clock moves by the frame time and every answer due by
// then is delivered, as in the game's own loop.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/ads_delay_host.h"
#include "ads/ads_manager.h"
#include "ads/ads_types.h"
#include "platform/ads/ad_sdk.h"
#include "platform/engine/engine.h"
#include "platform/core/log.h"
#include "platform/data/prefs_store.h"

namespace ads_testing {

constexpr double kFrame = 1.0 / 60;

class AdsFixture : public ::testing::Test {
 protected:
  AdsFixture() {
    platform::Log::SetEcho(false);
    platform::PrefsStore::SetCurrent(nullptr);
    Sdk().Reset();
    game::BootAds(engine);
  }
  // No SDK answer may arrive while the engine goes away.
  void TearDown() override { Sdk().Reset(); }

  static platform::AdSdk& Sdk() { return platform::AdSdk::Instance(); }

  void Frame() {
    Sdk().AdvanceClock(kFrame);
    Sdk().DeliverDue();
    engine.Frame(kFrame);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void FramesFor(double realSeconds) { Frames(static_cast<int>(realSeconds / kFrame + 0.5)); }
  // Frames until `done` holds (checked after each frame); false if it never did.
  bool FramesUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      Frame();
      if (done()) return true;
    }
    return false;
  }
  double Now() const { return engine.time().realtimeSinceStartup(); }

  // A manager on its own object, as a first scene would have it; its first
  // frame (and with it the SDK's initialisation) comes with the next frame.
  game::AdsManager* AddManager(float delayBetweenAds = 0) {
    platform::GameObject* object = engine.CreateObject("AdsManager");
    object->SetActive(false);
    auto* manager = object->AddComponent<game::AdsManager>();
    manager->adnetGameId = "1234567";
    manager->delayBetweenAds = delayBetweenAds;
    object->SetActive(true);
    return manager;
  }
  // A manager whose two placements are loaded.
  game::AdsManager* AddLoadedManager(float delayBetweenAds = 0) {
    game::AdsManager* manager = AddManager(delayBetweenAds);
    EXPECT_TRUE(FramesUntil([manager] { return manager->isInterstitialLoaded && manager->isRewardedLoaded; }));
    return manager;
  }

  platform::LogCapture log;
  platform::Engine engine;
};

}  // namespace ads_testing
