// The game in a browser page: the same engine, content and front end as the
// desktop window, driven by the browser's own frame loop.
// - The store lives in /save, a folder the page keeps in its IndexedDB
//   storage: it is read from there before the game starts, and written back
//   after every write that reaches the file and when the page is hidden or
//   left (see shell.html), so a reload or a closed tab keeps what was saved.
// - Frames come from emscripten_set_main_loop at the display's rate
//   (requestAnimationFrame); nothing blocks, no thread is started.
// - Tilt: the device's acceleration along the screen's horizontal axis, in
//   g, as the game's accelerometer scheme reads it (see OnMotion).
// - The page (shell.html) calls the kb_page_* functions below: the store
//   read in, the page being hidden, the phone's back button, and the test
//   hooks.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "game/boot.h"
#include "headless.h"
#include "platform/data/prefs_store.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file.h"
#include "platform/services/desktop.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "scenario_hooks.h"
#include "window/frontend.h"
#include "window/window_host.h"

namespace {

constexpr const char* kContent = "/content";
constexpr const char* kStore = "/save/prefs.db";
constexpr double kGravity = 9.81;

// Mounts the page's storage at /save and reads it in; kb_page_store_ready
// runs once it has been read.
EM_JS(void, MountStorage, (), {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  FS.syncfs(true, function(error) {
    if (error) console.warn('kerbside: the saved game could not be read: ' + error);
    Module._kb_page_store_ready();
  });
});

// Writes /save back to the page's storage, one write at a time: a request
// while one runs is carried out once it has ended.
EM_JS(void, PersistStorage, (), {
  if (Module.kbSaving) { Module.kbSaveAgain = true; return; }
  Module.kbSaving = true;
  FS.syncfs(false, function(error) {
    Module.kbSaving = false;
    if (error) console.warn('kerbside: the game could not be saved: ' + error);
    if (Module.kbSaveAgain) { Module.kbSaveAgain = false; _kb_page_persist(); }
    if (Module.onSaved) Module.onSaved();
  });
});

EM_JS(int, ScreenAngle, (), {
  if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
  return typeof window.orientation === 'number' ? window.orientation : 0;
});

EM_JS(void, OpenInNewTab, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });

EM_JS(void, TellPage, (const char* what), { if (Module.onGame) Module.onGame(UTF8ToString(what)); });

// The game's types first: game.json's settings are checked against them.
platform::GameContent BootGame(platform::Engine& engine) {
  game::Boot(engine);
  return platform::GameContent::Load(kContent);
}

struct WebGame {
  platform::Engine engine;
  platform::GameContent content;
  window::Frontend frontend;
  window::WindowHost host;
  std::string sceneShown;

  explicit WebGame(window::WindowSize size)
      : content(BootGame(engine)), frontend(size, kContent), host(frontend, "/tmp") {}
};

std::unique_ptr<WebGame> page;
bool storeRead = false;
std::string answer;

window::WindowSize CanvasSize() {
  double width = 1280, height = 720;
  emscripten_get_element_css_size("#canvas", &width, &height);
  return {std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height))};
}

// The acceleration the page reports is the device's, in m/s², along its
// natural (portrait) axes, and reads +x when the right edge points up. The
// game wants the phone engine's reading: in g, along the screen as it is
// turned now, +x when the screen's right side goes down, as when a wheel is
// turned right.
EM_BOOL OnMotion(int, const EmscriptenDeviceMotionEvent* motion, void*) {
  if (!page) return EM_FALSE;
  const double angle = ScreenAngle() * M_PI / 180;
  const double x = motion->accelerationIncludingGravityX, y = motion->accelerationIncludingGravityY;
  const double alongScreenX = x * std::cos(angle) - y * std::sin(angle);
  const double alongScreenY = x * std::sin(angle) + y * std::cos(angle);
  page->engine.input().SetAcceleration({static_cast<float>(-alongScreenX / kGravity),
                                        static_cast<float>(-alongScreenY / kGravity),
                                        static_cast<float>(-motion->accelerationIncludingGravityZ / kGravity)});
  return EM_FALSE;
}

void Boot() {
  page = std::make_unique<WebGame>(CanvasSize());
  platform::Engine& engine = page->engine;
  platform::RegisterContentScenes(engine, page->content);
  platform::PrefsStore::Use(kStore);
  platform::PrefsStore::SetWrittenListener(PersistStorage);
  platform::SetUrlOpener([](std::string_view url) {
    OpenInNewTab(std::string(url).c_str());
    return true;
  });
  runner::StartGameServices(engine);
  page->host.BeginPlay(engine);
  emscripten_set_devicemotion_callback(nullptr, EM_FALSE, OnMotion);
  engine.LoadSceneNow(page->content.scenes.front());
}

void Frame() {
  if (!storeRead) return;
  try {
    if (!page) Boot();
    if (!page->host.PlayFrame(page->engine)) {
      page->host.EndPlay(page->engine);
      platform::PrefsStore::Current().Flush();
      emscripten_cancel_main_loop();
      TellPage("ended");
      return;
    }
    if (page->engine.sceneName() != page->sceneShown) {
      page->sceneShown = page->engine.sceneName();
      TellPage(("scene " + page->sceneShown).c_str());
    }
  } catch (const std::exception& e) {
    std::cerr << "kerbside: " << e.what() << "\n";
    emscripten_cancel_main_loop();
    TellPage((std::string("failed ") + e.what()).c_str());
  }
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void kb_page_store_ready() { storeRead = true; }

EMSCRIPTEN_KEEPALIVE void kb_page_persist() { PersistStorage(); }

// The page is hidden or left: everything written goes to the page's storage now.
EMSCRIPTEN_KEEPALIVE void kb_page_hidden() {
  if (!page) return;
  platform::PrefsStore::Current().Flush();
  PersistStorage();
}

// The phone's back button, which the page catches: the game's back key.
EMSCRIPTEN_KEEPALIVE void kb_page_back() {
  if (!page) return;
  page->engine.input().SetKeyDown(platform::Input::kBackKey);
  page->engine.input().SetKeyUp(platform::Input::kBackKey);
}

// The test hooks: one expect step of the scenario language, "" when it holds;
// and where a widget's centre is on the page, "x y" in CSS pixels.
EMSCRIPTEN_KEEPALIVE const char* kb_page_expect(const char* line) {
  answer = page ? runner::RunExpectNow(page->engine, page->host, line) : "the game has not started";
  return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* kb_page_where(const char* path) {
  answer.clear();
  if (!page) return answer.c_str();
  const platform::GameObject* object = page->engine.FindByPath(path);
  if (!object) return answer.c_str();
  const platform::Vec2 canvas = page->engine.ui().ScreenCentreOf(*object);
  const platform::Vec2 at = page->frontend.InputLetterbox(page->engine).ToWindow(canvas);
  answer = std::to_string(at.x) + " " + std::to_string(at.y);
  return answer.c_str();
}

}

int main() {
  MountStorage();
  emscripten_set_main_loop(Frame, 0, 1);
  return 0;
}
