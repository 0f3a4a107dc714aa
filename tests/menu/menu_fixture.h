#pragma once
// Menu tests drive an engine frame by frame at 60 frames a second over a
// store in memory. The scenes the menus load are registered as empty scenes
// of one object each, so that a test sees which scene came in.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/core/log.h"
#include "platform/data/prefs_store.h"
#include "platform/services/desktop.h"
#include "platform/ui/ui.h"

namespace menu_testing {

constexpr double kFrame = 1.0 / 60;
constexpr float kFrozen = 1e-9f;

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() {
    platform::Log::SetEcho(false);
    platform::PrefsStore::SetCurrent(platform::PrefsStore::InMemory());
    platform::SetUrlOpener([this](std::string_view url) {
      opened.emplace_back(url);
      return true;
    });
  }
  ~MenuTest() override {
    platform::SetUrlOpener(nullptr);
    platform::PrefsStore::SetCurrent(nullptr);
  }

  void Scenes(std::initializer_list<const char*> names) {
    for (const char* name : names)
      engine.RegisterScene(name, [name](platform::Engine& e) { e.CreateObject(std::string(name) + "Root"); });
  }
  void Frame(double dt = kFrame) { engine.Frame(dt); }
  void Frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  static platform::PrefsStore& Store() { return platform::PrefsStore::Current(); }

  // An inactive object, so that settings can be given before it is created.
  platform::GameObject* Inactive(const std::string& name, platform::GameObject* parent = nullptr) {
    platform::GameObject* o = engine.CreateObject(name, parent);
    o->SetActive(false);
    return o;
  }
  // The interface's root, made when first asked for (again after a scene load).
  platform::GameObject* Canvas() {
    if (platform::GameObject* canvas = engine.FindByPath("/Canvas")) return canvas;
    platform::GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    return canvas;
  }
  // An interface rectangle under the canvas, switched off until a test is ready.
  platform::GameObject* Widget(const std::string& name, platform::GameObject* parent = nullptr) {
    platform::GameObject* o = Inactive(name, parent ? parent : Canvas());
    o->transform().SetRect({0, 0}, {200, 60});
    return o;
  }

  platform::LogCapture log;
  platform::Engine engine;
  std::vector<std::string> opened;
};

}  // namespace menu_testing
