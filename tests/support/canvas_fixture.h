#pragma once
// An engine with one canvas (1280 x 720), for tests of the interface: widgets
// made on it by name, centre and size, and presses a button hears of.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

namespace testing_support {

struct CanvasTest : ::testing::Test {
  platform::Engine engine;
  platform::GameObject* canvas = nullptr;
  std::vector<std::string> clicks;  // the names of the buttons clicked, in order

  void SetUp() override {
    platform::Log::SetEcho(false);
    canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
  }
  platform::GameObject* Rect(const std::string& name, platform::Vec2 centre, platform::Vec2 size,
                             platform::GameObject* parent = nullptr) {
    platform::GameObject* o = engine.CreateObject(name, parent ? parent : canvas);
    o->transform().SetRect(centre, size);
    return o;
  }
  platform::GameObject* ButtonAt(const std::string& name, platform::Vec2 centre, platform::Vec2 size,
                                 platform::GameObject* parent = nullptr) {
    platform::GameObject* o = Rect(name, centre, size, parent);
    o->AddComponent<platform::Button>()->onClick.AddListener([this, name] { clicks.push_back(name); });
    return o;
  }
};

}  // namespace testing_support
