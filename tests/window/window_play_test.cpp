// The game in a real window (under Xvfb in `make test`): a script played from
// the splash into free ride through window events, and the window's own
// frames checked where a player would look.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

#include <csignal>
#include <unistd.h>

#include "headless.h"
#include "shot.h"
#include "platform/ads/ad_sdk.h"
#include "platform/engine/engine.h"
#include "platform/render/rendering.h"
#include "platform/ui/input.h"
#include "platform/ui/key_axes.h"
#include "platform/ui/ui.h"
#include "platform/data/prefs_store.h"
#include "window/advert_screen.h"
#include "window/frontend.h"
#include "window/play.h"
#include "window/fonts.h"
#include "window/window_host.h"

namespace {

namespace fs = std::filesystem;
using platform::Vec2;

const fs::path kSource = KB_SOURCE_DIR;

using window_testing::Rgb;
using window_testing::Shot;

// Interface rectangles in window pixels of a 1280x720 window (canvas units
// one to one, rows counted from the top).
struct PixelBox {
  int left, top, right, bottom;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

PixelBox ToPixels(const platform::ScreenRect& rect, float canvasHeight) {
  const Vec2 lo = rect.min(), hi = rect.max();
  return {static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(canvasHeight - hi.y)),
          static_cast<int>(std::ceil(hi.x)), static_cast<int>(std::ceil(canvasHeight - lo.y))};
}

// What the engine held when a screenshot was taken.
struct Seen {
  std::string speedText;
  int speedFontSize = 0;
  PixelBox speedBox{};
  std::vector<PixelBox> hud;  // every drawn image and text
  Vec2 carOnScreen;           // the top of the player's car, in window pixels
  platform::Color carColour;
};

// The real window host, noting at each screenshot where things are.
class RecordingHost : public window::WindowHost {
 public:
  using WindowHost::WindowHost;
  std::map<std::string, Seen> seen;

  void Screenshot(platform::Engine& engine, const fs::path& file) override {
    WindowHost::Screenshot(engine, file);
    Seen& s = seen[file.stem().string()];
    platform::GameObject* speed = engine.FindByPath("/Canvas/Speed");
    if (!speed) return;
    auto* text = speed->GetComponent<platform::Text>();
    s.speedText = text->text;
    s.speedFontSize = text->fontSize;
    s.speedBox = ToPixels(*engine.ui().ScreenRectOf(*speed), 720);
    for (const platform::DrawnElement& element : engine.ui().DrawList())
      if (element.object->GetComponent<platform::Image>() || element.object->GetComponent<platform::Text>())
        s.hud.push_back(ToPixels(element.rect, 720));
    platform::GameObject* car = engine.FindByPath("/Cars/Car0");
    const platform::Camera* camera = engine.rendering().mainCamera();
    auto* body = car->GetComponent<platform::Renderer>();
    const platform::Vec3 top = car->transform().position() + car->transform().up() * (body->size.y * 0.5f - 0.05f);
    const platform::Vec3 viewport = camera->WorldToViewportPoint(top);
    s.carOnScreen = {viewport.x * 1280, (1 - viewport.y) * 720};
    s.carColour = body->drawnMaterial()->color();
  }
};

class WindowPlay : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    // Sound goes to SDL's silent device, unless the one running the tests chose one.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    folder_ = fs::temp_directory_path() / ("kerbside-window-" + std::to_string(::getpid()) + "-" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
  }
  void TearDown() override {
    TTF_Quit();
    IMG_Quit();
    fs::remove_all(folder_);
  }

  runner::RunOptions Options(const fs::path& script) const {
    runner::RunOptions options;
    options.content = kSource / "content";
    options.prefs = folder_ / "prefs.db";
    options.script = script;
    options.screenshotDir = folder_;
    options.seed = 1;
    return options;
  }

  fs::path Script(const std::string& text) const {
    const fs::path file = folder_ / "script.txt";
    std::ofstream(file) << text;
    return file;
  }

  fs::path folder_;
  std::ostringstream out_, err_;
};

// The glyphs of `text` as SDL2_ttf renders them: where they are nearly opaque.
struct Glyphs {
  int width = 0, height = 0;
  std::vector<bool> solid;

  static Glyphs Of(const std::string& text, int pixelSize) {
    Glyphs glyphs;
    TTF_Font* font = TTF_OpenFont(window::Fonts::kFontFile, pixelSize);
    if (!font) return glyphs;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    glyphs.width = rgba->w;
    glyphs.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y)
      for (int x = 0; x < rgba->w; ++x)
        glyphs.solid.push_back(static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3] >= 230);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(rendered);
    TTF_CloseFont(font);
    return glyphs;
  }
};

bool White(Rgb p) { return p.r > 240 && p.g > 240 && p.b > 240; }

// The best overlap (intersection over union) of the glyphs with the white
// pixels of the shot, over every place where the glyphs fit inside `box`.
double BestGlyphMatch(const Shot& shot, const Glyphs& glyphs, const PixelBox& box) {
  double best = 0;
  for (int top = box.top; top + glyphs.height <= box.bottom; ++top)
    for (int left = box.left; left + glyphs.width <= box.right; ++left) {
      int both = 0, either = 0;
      for (int y = 0; y < glyphs.height; ++y)
        for (int x = 0; x < glyphs.width; ++x) {
          const bool glyph = glyphs.solid[static_cast<size_t>(y * glyphs.width + x)];
          const bool drawn = White(shot.At(left + x, top + y));
          both += glyph && drawn;
          either += glyph || drawn;
        }
      if (either) best = std::max(best, static_cast<double>(both) / either);
    }
  return best;
}

// A pixel of the car: its paint's colour, lit by any amount of the sun.
bool LooksLike(Rgb p, platform::Color c) {
  const double paint[3] = {c.r * 255.0, c.g * 255.0, c.b * 255.0};
  const double seen[3] = {static_cast<double>(p.r), static_cast<double>(p.g), static_cast<double>(p.b)};
  double along = 0, length = 0;
  for (int i = 0; i < 3; ++i) {
    along += seen[i] * paint[i];
    length += paint[i] * paint[i];
  }
  const double light = along / length;
  double off = 0;
  for (int i = 0; i < 3; ++i) off = std::max(off, std::fabs(seen[i] - light * paint[i]));
  return light > 0.3 && light < 1.1 && off < 20;
}

TEST_F(WindowPlay, FromTheSplashIntoFreeRideAndDrivingOff) {
  window::Frontend frontend({1280, 720}, kSource / "content");
  RecordingHost host(frontend, folder_);
  ASSERT_EQ(runner::RunScenario(Options(kSource / "tests/window/free_ride.txt"), host, out_, err_), 0)
      << out_.str() << err_.str();

  const Shot standing = Shot::Load(folder_ / "standing.png"), driving = Shot::Load(folder_ / "driving.png");
  ASSERT_EQ(standing.width, 1280);
  ASSERT_EQ(standing.height, 720);
  ASSERT_EQ(driving.width, 1280);
  const Seen& before = host.seen["standing"];
  const Seen& after = host.seen["driving"];

  // The speed readout is drawn as SDL2_ttf draws the text, inside its rectangle.
  ASSERT_EQ(before.speedText, "0");
  ASSERT_NE(after.speedText, "0");
  EXPECT_GT(BestGlyphMatch(standing, Glyphs::Of(before.speedText, before.speedFontSize), before.speedBox), 0.85);
  EXPECT_GT(BestGlyphMatch(driving, Glyphs::Of(after.speedText, after.speedFontSize), after.speedBox), 0.85);
  // ... and the other shot's number is not there.
  EXPECT_LT(BestGlyphMatch(standing, Glyphs::Of(after.speedText, after.speedFontSize), before.speedBox), 0.6);

  // The player's car is where the camera puts it, in its paint.
  for (const auto* s : {&before, &after}) {
    const Shot& shot = s == &before ? standing : driving;
    int painted = 0;
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx)
        painted += LooksLike(shot.At(static_cast<int>(s->carOnScreen.x) + dx, static_cast<int>(s->carOnScreen.y) + dy),
                             s->carColour);
    EXPECT_GT(painted, 40) << "at " << s->carOnScreen.x << ", " << s->carOnScreen.y;
  }

  // Driving moves the world: the frames differ outside the interface.
  int outside = 0, changed = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      auto onHud = [&](const Seen& s) {
        return std::any_of(s.hud.begin(), s.hud.end(), [&](const PixelBox& b) { return b.Contains(x, y); });
      };
      if (onHud(before) || onHud(after)) continue;
      ++outside;
      const Rgb a = standing.At(x, y), b = driving.At(x, y);
      changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
    }
  ASSERT_GT(outside, 100000);
  EXPECT_GT(changed, outside / 20);
}

// In a window of another shape the picture keeps its aspect between black
// bars, and the mouse still presses what it points at.
TEST_F(WindowPlay, ASquareWindowIsLetterboxedAndItsButtonsWork) {
  window::Frontend frontend({900, 900}, kSource / "content");
  window::WindowHost host(frontend, folder_);
  const fs::path script = Script(
      "scene menu\n"
      "screenshot menu\n"
      "click /Canvas/MenuPanel/FreeRide\n"
      "expect scene freeride\n");
  ASSERT_EQ(runner::RunScenario(Options(script), host, out_, err_), 0) << out_.str() << err_.str();
  const Shot menu = Shot::Load(folder_ / "menu.png");
  ASSERT_EQ(menu.width, 900);
  ASSERT_EQ(menu.height, 900);
  // 900 x 506 in the middle: bars of 197 rows above and below.
  for (int y : {0, 100, 190, 710, 899}) {
    const Rgb bar = menu.At(450, y);
    EXPECT_EQ(bar.r + bar.g + bar.b, 0) << "row " << y;
  }
}

// The keyboard and the mouse reach the engine's input the way scripts press them.
TEST_F(WindowPlay, KeysAndPointersReachTheEngine) {
  window::Frontend frontend({1000, 1000}, kSource / "content");
  window::WindowHost host(frontend, folder_);
  platform::Engine engine;
  const double dt = 1.0 / 60;
  const platform::Input& input = engine.input();

  host.Key(engine, "W", true);
  host.Key(engine, "Left Shift", true);
  host.Frame(engine, dt);
  EXPECT_TRUE(input.GetKey("W"));
  EXPECT_TRUE(input.GetKey("Left Shift"));
  EXPECT_EQ(platform::ReadKeyAxis(input, "Vertical"), 1);
  host.Key(engine, "W", false);
  host.Key(engine, "Left", true);
  host.Frame(engine, dt);
  EXPECT_FALSE(input.GetKey("W"));
  EXPECT_EQ(platform::ReadKeyAxis(input, "Vertical"), 0);
  EXPECT_EQ(platform::ReadKeyAxis(input, "Horizontal"), -1);

  // The mouse is finger 0 and a touch keeps its finger, both in interface units.
  host.Pointer(engine, runner::ScenarioHost::PointerAction::Down, 0, {100, 650});
  host.Pointer(engine, runner::ScenarioHost::PointerAction::Down, 3, {1200, 40});
  host.Frame(engine, dt);
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_NEAR(input.GetTouch(0).position.x, 100, 1.5);
  EXPECT_NEAR(input.GetTouch(0).position.y, 650, 1.5);
  EXPECT_EQ(input.GetTouch(1).fingerId, 3);
  EXPECT_NEAR(input.GetTouch(1).position.x, 1200, 0.01);
  EXPECT_NEAR(input.GetTouch(1).position.y, 40, 0.01);

  // F12 is the window's own: a picture in the screenshot folder, nothing for the game.
  host.Key(engine, "F12", true);
  host.Frame(engine, dt);
  host.Key(engine, "F12", false);
  host.Frame(engine, dt);
  EXPECT_FALSE(input.GetKey("F12"));
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(folder_))
    pictures += entry.path().filename().string().starts_with("kerbside-") && entry.path().extension() == ".png";
  EXPECT_EQ(pictures, 1);
}

// What the SDK tells the game about its adverts, on the SDK's own thread.
class HeardFromTheSdk : public platform::AdSdkListener {
 public:
  std::vector<std::string> Heard() {
    std::lock_guard lock(mutex_);
    return heard_;
  }
  void OnInitializationComplete() override {}
  void OnInitializationFailed(platform::AdError, std::string) override {}
  void OnAdLoaded(std::string) override {}
  void OnAdFailedToLoad(std::string, platform::AdError, std::string) override {}
  void OnShowFailure(std::string id, platform::AdError error, std::string) override {
    Note(id + " failed " + std::string(platform::ToString(error)));
  }
  void OnShowStart(std::string) override {}
  void OnShowClick(std::string) override {}
  void OnShowComplete(std::string id, platform::ShowCompletion state) override {
    Note(id + " " + std::string(platform::ToString(state)));
  }

 private:
  void Note(const std::string& line) {
    std::lock_guard lock(mutex_);
    heard_.push_back(line);
  }
  std::mutex mutex_;
  std::vector<std::string> heard_;
};

bool Dark(Rgb p) { return p.r + p.g + p.b < 60; }
bool LightGrey(Rgb p) { return p.r > 180 && p.g > 180 && p.b > 180 && p.r < 240; }

// A person sees the advert over everything, with its seconds left; the mouse
// closes it early (skipped), and one left to run its length is watched.
TEST_F(WindowPlay, AnAdvertCoversTheGameAndTheMouseClosesItEarly) {
  window::Frontend frontend({1280, 720}, kSource / "content");
  window::WindowHost host(frontend, folder_);
  platform::Engine engine;
  platform::AdSdk& sdk = platform::AdSdk::Instance();
  HeardFromTheSdk listener;
  struct ResetAtEnd {
    platform::AdSdk& sdk;
    ~ResetAtEnd() { sdk.Reset(); }
  } resetAtEnd{sdk};
  sdk.Reset();
  const double dt = 1.0 / 60;
  auto frames = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) host.Frame(engine, dt);
  };
  auto showLoaded = [&] {
    sdk.Load("rewardedVideo");
    frames(0.5);
    sdk.Show("rewardedVideo");
    host.Frame(engine, dt);
  };
  sdk.Initialize("1234567", true, &listener);
  frames(0.5);
  window::AdvertPresenter presenting(frontend.advert(), sdk);

  showLoaded();
  ASSERT_TRUE(frontend.advert().showing());
  EXPECT_TRUE(engine.covered()) << "the game stands still under the advert";
  host.Screenshot(engine, folder_ / "advert.png");
  const Shot shot = Shot::Load(folder_ / "advert.png");
  ASSERT_EQ(shot.width, 1280);
  for (auto [x, y] : {std::pair{20, 20}, {20, 700}, {1260, 700}, {640, 600}}) EXPECT_TRUE(Dark(shot.At(x, y))) << x << ", " << y;
  const Glyphs title = Glyphs::Of("Advert", window::AdvertScreen::kTitleFontSize);
  const PixelBox titleBox{640 - title.width / 2 - 4, 360 - title.height / 2 - 4, 640 + title.width / 2 + 4,
                          360 + title.height / 2 + 4};
  EXPECT_GT(BestGlyphMatch(shot, title, titleBox), 0.85);
  const Glyphs seconds = Glyphs::Of("5", window::AdvertScreen::kSecondsFontSize);
  const PixelBox secondsBox{640 - seconds.width / 2 - 4, 450 - seconds.height / 2 - 4, 640 + seconds.width / 2 + 4,
                            450 + seconds.height / 2 + 4};
  EXPECT_GT(BestGlyphMatch(shot, seconds, secondsBox), 0.85);
  const platform::ScreenRect close = window::AdvertScreen::CloseButton({1280, 720});
  const PixelBox closeBox = ToPixels(close, 720);
  EXPECT_TRUE(LightGrey(shot.At(closeBox.left + 4, closeBox.top + 4)));

  // Pressing beside the close button does nothing, and the game gets no finger.
  host.Pointer(engine, runner::ScenarioHost::PointerAction::Down, 0, {400, 300});
  host.Frame(engine, dt);
  host.Pointer(engine, runner::ScenarioHost::PointerAction::Up, 0, {400, 300});
  host.Frame(engine, dt);
  EXPECT_TRUE(frontend.advert().showing());
  EXPECT_EQ(engine.input().touchCount(), 0);

  host.Pointer(engine, runner::ScenarioHost::PointerAction::Down, 0, close.centre);
  host.Frame(engine, dt);
  host.Pointer(engine, runner::ScenarioHost::PointerAction::Up, 0, close.centre);
  host.Frame(engine, dt);
  EXPECT_FALSE(frontend.advert().showing());
  EXPECT_FALSE(engine.covered());
  frames(0.5);
  EXPECT_EQ(listener.Heard(), std::vector<std::string>{"rewardedVideo Skipped"});

  showLoaded();
  frames(4.5);
  EXPECT_TRUE(frontend.advert().showing());
  frames(1);
  EXPECT_FALSE(frontend.advert().showing());
  EXPECT_EQ(listener.Heard(), (std::vector<std::string>{"rewardedVideo Skipped", "rewardedVideo Completed"}));
}

// SIGTERM while playing ends play as closing the window does: cleanly, with
// what the game stored on disk.
class TerminatedHost : public window::WindowHost {
 public:
  using WindowHost::WindowHost;
  void PlayOn(platform::Engine& engine) override {
    std::raise(SIGTERM);
    WindowHost::PlayOn(engine);
  }
};

TEST_F(WindowPlay, SigtermEndsPlayCleanly) {
  window::Frontend frontend({640, 360}, kSource / "content");
  TerminatedHost host(frontend, folder_);
  runner::RunOptions options = Options(fs::path());
  options.script.reset();
  options.firstSceneByDefault = true;
  ASSERT_EQ(runner::RunScenario(options, host, out_, err_), 0) << out_.str() << err_.str();
  EXPECT_TRUE(host.closed());
  // The splash, the content's first scene, recorded the version on disk.
  EXPECT_GE(platform::PrefsStore::Open(folder_ / "prefs.db")->ReadInt("VersionCode"), 1000);
}

// Keeps the display variables away for one test.
class NoDisplay {
 public:
  NoDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
      if (const char* value = std::getenv(name)) saved_[name] = value;
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
  }
  ~NoDisplay() {
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  std::map<std::string, std::string> saved_;
};

TEST_F(WindowPlay, WithoutADisplayPlaySaysSoAndExits2) {
  NoDisplay away;
  window::PlayOptions options;
  options.run = Options(kSource / "tests/window/free_ride.txt");
  EXPECT_EQ(window::Play(options, out_, err_), 2);
  EXPECT_NE(err_.str().find("there is no display here"), std::string::npos) << err_.str();
  options.probe = true;
  EXPECT_EQ(window::Play(options, out_, err_), 1);
}

}  // namespace
