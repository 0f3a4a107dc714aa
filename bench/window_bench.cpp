// The desktop window's cost on this machine: the city and free ride in a
// 1280x720 window, driven around by the keys, 600 frames each after the
// scene has settled, measured two ways:
// - unpaced (BM_WindowUnpaced): frames as fast as they come; frames a
//   second, and the engine's and the front end's milliseconds a frame (the
//   front end draws the world and the interface and shows the picture);
// - paced (BM_WindowPaced): each frame starts on the next 1/60 s tick, as
//   on a 60 Hz display; the milliseconds each frame's work took, at the
//   median, the 99th percentile and the worst, and how many passed 16.7 ms.
// What the city's mini-map costs a frame is measured on its own by
// BM_MiniMapInAWindow: the map on in every other frame and off in the
// others, the two kinds of frame timed apart, so that the machine's load
// weighs on both alike.
// Needs a display; under `make bench` without one it is skipped. Run it on a
// virtual display with
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/bench_window_bench
// (KB_QUALITY=low draws without shadows and fog, as play --quality low).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "headless.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "window/frontend.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSettle = 60;     // frames after the scene's load, not measured
constexpr int kMeasured = 600;
constexpr double kTick = 1.0 / 60;

class TimedHost : public runner::ScenarioHost {
 public:
  TimedHost(window::Frontend& frontend, bool paced) : frontend_(frontend), paced_(paced) {}

  void Frame(platform::Engine& engine, double dt) override {
    if (paced_ && next_ != Clock::time_point{}) std::this_thread::sleep_until(next_);
    const auto start = Clock::now();
    ScenarioHost::Frame(engine, dt);
    const auto drawn = Clock::now();
    frontend_.Draw(engine);
    frontend_.Present();
    const auto shown = Clock::now();
    // The next tick after this one; a frame that ran late starts the next at once.
    next_ = std::max(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kTick)), shown);
    if (++seen_ <= kSettle) return;
    engineSeconds += std::chrono::duration<double>(drawn - start).count();
    frontendSeconds += std::chrono::duration<double>(shown - drawn).count();
    frameMs.push_back(1000 * std::chrono::duration<double>(shown - start).count());
  }

  double engineSeconds = 0, frontendSeconds = 0;
  std::vector<double> frameMs;

 private:
  window::Frontend& frontend_;
  bool paced_;
  int seen_ = 0;
  Clock::time_point next_{};
};

// The scene, settled, then driven: gas, a long bend to the right, the boost.
std::string DriveScript(const std::string& scene) {
  std::ostringstream script;
  script << "scene " << scene << "\nframes " << kSettle - 1 << "\nkey down W\nframes 200\nkey down D\nframes 150\n"
         << "key up D\nkey down \"Left Shift\"\nframes " << kMeasured - 350 << "\n";
  return script.str();
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())));
  return values[at];
}

bool HasDisplay(benchmark::State& state) {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
  state.SkipWithError("no display: run it under xvfb-run");
  return false;
}

// The run of `script` on the shipped content, from a folder of its own.
runner::RunOptions ScriptRun(const fs::path& folder, const std::string& script) {
  fs::create_directories(folder);
  std::ofstream(folder / "drive.txt") << script;
  runner::RunOptions options;
  options.content = KB_SOURCE_DIR "/content";
  options.prefs = folder / "prefs.db";
  options.script = folder / "drive.txt";
  options.seed = 1;
  return options;
}

fs::path Folder(const std::string& name) {
  return fs::temp_directory_path() / ("kerbside-" + name + "-" + std::to_string(::getpid()));
}

void Run(benchmark::State& state, const std::string& scene, bool paced) {
  if (!HasDisplay(state)) return;
  const fs::path folder = Folder("window-bench-" + scene);
  const runner::RunOptions options = ScriptRun(folder, DriveScript(scene));
  const char* quality = std::getenv("KB_QUALITY");
  window::Frontend frontend({1280, 720}, options.content,
                            quality && std::string(quality) == "low" ? window::Quality::Low : window::Quality::High);
  for (auto _ : state) {
    TimedHost host(frontend, paced);
    std::ostringstream out, err;
    if (runner::RunScenario(options, host, out, err) != 0) state.SkipWithError(err.str().c_str());
    const double frames = static_cast<double>(host.frameMs.size());
    if (frames == 0) continue;
    state.counters["engine_ms"] = 1000 * host.engineSeconds / frames;
    state.counters["frontend_ms"] = 1000 * host.frontendSeconds / frames;
    if (!paced) {
      state.counters["frames_per_s"] = frames / (host.engineSeconds + host.frontendSeconds);
      continue;
    }
    state.counters["p50_ms"] = Percentile(host.frameMs, 0.5);
    state.counters["p99_ms"] = Percentile(host.frameMs, 0.99);
    state.counters["max_ms"] = Percentile(host.frameMs, 1.0);
    state.counters["over_16_7_ms"] =
        static_cast<double>(std::count_if(host.frameMs.begin(), host.frameMs.end(), [](double ms) { return ms > 1000 * kTick; }));
  }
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

void BM_WindowUnpaced(benchmark::State& state, const char* scene) { Run(state, scene, false); }
void BM_WindowPaced(benchmark::State& state, const char* scene) { Run(state, scene, true); }

BENCHMARK_CAPTURE(BM_WindowUnpaced, city, "city")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WindowUnpaced, freeride, "freeride")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WindowPaced, city, "city")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WindowPaced, freeride, "freeride")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
