// The shipped mission scene played headless, as `kerbside run --scene city`
// plays it: content/scenes/city.json loaded from content/, then 10 simulated
// minutes of 1/60 s frames, each with the services' clocks moved on as the
// runner moves them (the advertising SDK's clock, the wall clock).
//
// Benchmarks (names read by tools/bench_report):
// - BM_HeadlessCity: the frames alone (the load has its own measure); the
//   counter `simulated_per_wall` is simulated seconds per wall-clock second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "headless.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace {

constexpr double kSimulatedSeconds = 600;
constexpr double kFrame = 1.0 / 60;

// The runner's own host, timing every frame after the one that loads the scene.
class TimedHost final : public runner::ScenarioHost {
 public:
  void Frame(platform::Engine& engine, double dt) override {
    const auto start = std::chrono::steady_clock::now();
    ScenarioHost::Frame(engine, dt);
    if (frames_++ > 0) framesTime_ += std::chrono::steady_clock::now() - start;
  }
  double FramesSeconds() const { return std::chrono::duration<double>(framesTime_).count(); }

 private:
  long frames_ = 0;
  std::chrono::steady_clock::duration framesTime_{};
};

void BM_HeadlessCity(benchmark::State& state) {
  platform::Log::SetEcho(false);
  const std::filesystem::path prefs = std::filesystem::temp_directory_path() / "kerbside-bench-city.db";
  runner::RunOptions options;
  options.content = std::filesystem::path(KB_SOURCE_DIR) / "content";
  options.prefs = prefs;
  options.scene = "city";
  options.frames = static_cast<long>(kSimulatedSeconds / kFrame);
  options.dt = kFrame;
  options.seed = 1;
  double wall = 0;
  for (auto _ : state) {
    std::filesystem::remove(prefs);
    TimedHost host;
    std::ostringstream out, err;
    if (runner::RunScenario(options, host, out, err) != 0) {
      state.SkipWithError(("the city did not run: " + err.str()).c_str());
      break;
    }
    state.SetIterationTime(host.FramesSeconds());
    wall += host.FramesSeconds();
  }
  std::filesystem::remove(prefs);
  if (wall > 0) state.counters["simulated_per_wall"] = kSimulatedSeconds * static_cast<double>(state.iterations()) / wall;
}
BENCHMARK(BM_HeadlessCity)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
