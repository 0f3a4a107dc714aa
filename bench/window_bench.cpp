// The desktop window's cost on this machine: 600 frames of the city in a
// 1280x720 window, as fast as they come (no pacing), the engine's frame and
// the front end's share (drawing the world and the interface, and showing
// the picture) timed apart; once as shipped and once with the HUD's
// mini-map switched off. What the map costs a frame is measured on its own
// by BM_MiniMapInAWindow: the map on in every other frame and off in the
// others, the two kinds of frame timed apart, so that the machine's load
// weighs on both alike. Needs a display; under `make bench` without one
// it is skipped. Run it on a virtual display with
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/bench_window_bench

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "headless.h"
#include "window/frontend.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class TimedHost : public runner::ScenarioHost {
 public:
  explicit TimedHost(window::Frontend& frontend) : frontend_(frontend) {}

  void Frame(platform::Engine& engine, double dt) override {
    const auto start = Clock::now();
    ScenarioHost::Frame(engine, dt);
    const auto drawn = Clock::now();
    frontend_.Draw(engine);
    frontend_.Present();
    const auto shown = Clock::now();
    engineSeconds += std::chrono::duration<double>(drawn - start).count();
    frontendSeconds += std::chrono::duration<double>(shown - drawn).count();
    ++frames;
  }

  double engineSeconds = 0, frontendSeconds = 0;
  int frames = 0;

 private:
  window::Frontend& frontend_;
};

bool HasDisplay(benchmark::State& state) {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
  state.SkipWithError("no display: run it under xvfb-run");
  return false;
}

// The run of `script` on the shipped content, from a folder of its own.
runner::RunOptions ScriptRun(const fs::path& folder, const std::string& script) {
  fs::create_directories(folder);
  std::ofstream(folder / "city.txt") << script;
  runner::RunOptions options;
  options.content = KB_SOURCE_DIR "/content";
  options.prefs = folder / "prefs.db";
  options.script = folder / "city.txt";
  options.seed = 1;
  return options;
}

fs::path Folder(const std::string& name) {
  return fs::temp_directory_path() / ("kerbside-" + name + "-" + std::to_string(::getpid()));
}

void CityInAWindow(benchmark::State& state, bool miniMap) {
  if (!HasDisplay(state)) return;
  const fs::path folder = Folder("window-bench");
  const runner::RunOptions options =
      ScriptRun(folder, std::string("scene city\n") + (miniMap ? "" : "active /Canvas/MiniMap no\n") +
                            "frames 60\nframes " + std::to_string(state.range(0)) + "\n");
  window::Frontend frontend({1280, 720}, options.content);
  // Summed over the iterations: one run alone varies with the machine's load.
  double engineSeconds = 0, frontendSeconds = 0, runSeconds = 0;
  int frames = 0, runs = 0;
  for (auto _ : state) {
    TimedHost host(frontend);
    std::ostringstream out, err;
    const auto start = Clock::now();
    if (runner::RunScenario(options, host, out, err) != 0) state.SkipWithError(err.str().c_str());
    runSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    engineSeconds += host.engineSeconds;
    frontendSeconds += host.frontendSeconds;
    frames += host.frames;
    ++runs;
  }
  // Frames a second while playing: the scene load is left out.
  state.counters["frames_per_s"] = frames / (engineSeconds + frontendSeconds);
  state.counters["run_s"] = runSeconds / runs;
  state.counters["engine_ms"] = 1000 * engineSeconds / frames;
  state.counters["frontend_ms"] = 1000 * frontendSeconds / frames;
  state.counters["frame_ms"] = 1000 * (engineSeconds + frontendSeconds) / frames;
  state.counters["frontend_share"] = frontendSeconds / (engineSeconds + frontendSeconds);
  fs::remove_all(folder);
}

// Frames with and without the mini-map, one after the other.
class AlternatingHost : public runner::ScenarioHost {
 public:
  explicit AlternatingHost(window::Frontend& frontend) : frontend_(frontend) {}

  void Frame(platform::Engine& engine, double dt) override {
    platform::GameObject* map = engine.FindByPath("/Canvas/MiniMap");
    const bool on = frames % 2 == 0;
    if (map && frames >= kSettle) map->SetActive(on);
    const auto start = Clock::now();
    ScenarioHost::Frame(engine, dt);
    frontend_.Draw(engine);
    frontend_.Present();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (frames++ < kSettle) return;
    (on ? withMap : withoutMap) += seconds;
    ++(on ? framesWith : framesWithout);
  }

  static constexpr int kSettle = 60;  // frames of the scene's start, not counted
  double withMap = 0, withoutMap = 0;
  int frames = 0, framesWith = 0, framesWithout = 0;

 private:
  window::Frontend& frontend_;
};

void BM_MiniMapInAWindow(benchmark::State& state) {
  if (!HasDisplay(state)) return;
  const fs::path folder = Folder("map-bench");
  const runner::RunOptions options = ScriptRun(folder, "scene city\nframes " + std::to_string(state.range(0)) + "\n");
  window::Frontend frontend({1280, 720}, options.content);
  double withMap = 0, withoutMap = 0;
  int framesWith = 0, framesWithout = 0;
  for (auto _ : state) {
    AlternatingHost host(frontend);
    std::ostringstream out, err;
    if (runner::RunScenario(options, host, out, err) != 0) state.SkipWithError(err.str().c_str());
    withMap += host.withMap;
    withoutMap += host.withoutMap;
    framesWith += host.framesWith;
    framesWithout += host.framesWithout;
  }
  state.counters["with_map_ms"] = 1000 * withMap / framesWith;
  state.counters["without_map_ms"] = 1000 * withoutMap / framesWithout;
  state.counters["map_ms"] = 1000 * (withMap / framesWith - withoutMap / framesWithout);
  fs::remove_all(folder);
}
BENCHMARK(BM_MiniMapInAWindow)->Arg(1200)->Iterations(5)->Unit(benchmark::kSecond);

void BM_CityInAWindow(benchmark::State& state) { CityInAWindow(state, true); }
void BM_CityInAWindowWithoutTheMiniMap(benchmark::State& state) { CityInAWindow(state, false); }
BENCHMARK(BM_CityInAWindow)->Arg(600)->Iterations(5)->Unit(benchmark::kSecond);
BENCHMARK(BM_CityInAWindowWithoutTheMiniMap)->Arg(600)->Iterations(5)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
