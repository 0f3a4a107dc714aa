// The desktop window's cost on this machine: 600 frames of the city in a
// 1280x720 window, as fast as they come (no pacing), the engine's frame and
// the front end's share (drawing the world and the interface, and showing
// the picture) timed apart; once as shipped and once with the HUD's
// mini-map switched off, so that the difference is what the map costs. Needs a display; under `make bench` without one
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

void CityInAWindow(benchmark::State& state, bool miniMap) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display: run it under xvfb-run");
    return;
  }
  const fs::path folder = fs::temp_directory_path() / ("kerbside-window-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::ofstream(folder / "city.txt") << "scene city\n"
                                     << (miniMap ? "" : "active /Canvas/MiniMap no\n")
                                     << "frames 60\nframes " << state.range(0) << "\n";
  runner::RunOptions options;
  options.content = KB_SOURCE_DIR "/content";
  options.prefs = folder / "prefs.db";
  options.script = folder / "city.txt";
  options.seed = 1;
  window::Frontend frontend({1280, 720}, options.content);
  for (auto _ : state) {
    TimedHost host(frontend);
    std::ostringstream out, err;
    const auto start = Clock::now();
    if (runner::RunScenario(options, host, out, err) != 0) state.SkipWithError(err.str().c_str());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Frames a second while playing: the scene load is left out.
    state.counters["frames_per_s"] = host.frames / (host.engineSeconds + host.frontendSeconds);
    state.counters["run_s"] = seconds;
    state.counters["engine_ms"] = 1000 * host.engineSeconds / host.frames;
    state.counters["frontend_ms"] = 1000 * host.frontendSeconds / host.frames;
    state.counters["frontend_share"] = host.frontendSeconds / (host.engineSeconds + host.frontendSeconds);
  }
  fs::remove_all(folder);
}
void BM_CityInAWindow(benchmark::State& state) { CityInAWindow(state, true); }
void BM_CityInAWindowWithoutTheMiniMap(benchmark::State& state) { CityInAWindow(state, false); }
BENCHMARK(BM_CityInAWindow)->Arg(600)->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK(BM_CityInAWindowWithoutTheMiniMap)->Arg(600)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
