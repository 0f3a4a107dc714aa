// Loading a scene file of 5,000 objects: parsing, checking, building and
// placing it (the previous copy of the scene is destroyed by each load).
//
// Benchmarks (names read by tools/bench_report):
// - BM_LoadSceneOf5000Objects/5000: a load of a file parsed before (a
//   restart, or the runner's load after its check): checked, built, placed.
// - BM_LoadSceneOf5000ObjectsFirstTime/5000: the file's text changes before
//   every load, so each one also reads and parses it.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/game_types.h"
#include "platform/engine/engine.h"
#include "platform/core/log.h"
#include "platform/engine/scene_file.h"

namespace {

// `variant` changes the text (not the scene), so the file counts as new.
std::filesystem::path WriteCity(int objects, int variant = 0) {
  auto file = std::filesystem::temp_directory_path() / ("kerbside-bench-city-" + std::to_string(objects) + ".json");
  std::ofstream out(file);
  out << std::string(static_cast<size_t>(variant % 2), ' ');
  out << R"({ "assets": { "materials": { "lamp": { "color": [1, 0.9, 0.5, 1] } } }, "objects": [)";
  for (int i = 0; i < objects; ++i) {
    const int block = i / 100;
    out << (i ? "," : "") << R"({ "name": "Prop)" << i << R"(", "position": [)" << (i % 100) * 4 << ", 0, "
        << block * 4 << R"(], "rotation": [0, )" << (i * 7) % 360 << R"(, 0], "components": [)"
        << R"({ "type": "BoxCollider", "size": [2, 3, 2], "isTrigger": )" << (i % 10 == 0 ? "true" : "false") << " },"
        << R"({ "type": "Renderer", "material": "lamp", "size": [2, 3, 2] }],)"
        << R"( "children": [ { "name": "Light", "position": [0, 3, 0] } ] })";
  }
  out << "] }";
  return file;
}

void BM_LoadSceneOf5000Objects(benchmark::State& state) {
  platform::Log::SetEcho(false);
  game::RegisterAllTypes();
  const auto file = WriteCity(static_cast<int>(state.range(0)));
  platform::Engine engine;
  engine.RegisterScene("city", [&](platform::Engine& e) { platform::BuildSceneFromFile(e, file, "scenes/city.json"); });
  for (auto _ : state) engine.LoadSceneNow("city");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove(file);
}
BENCHMARK(BM_LoadSceneOf5000Objects)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_LoadSceneOf5000ObjectsFirstTime(benchmark::State& state) {
  platform::Log::SetEcho(false);
  game::RegisterAllTypes();
  const int objects = static_cast<int>(state.range(0));
  auto file = WriteCity(objects);
  platform::Engine engine;
  engine.RegisterScene("city", [&](platform::Engine& e) { platform::BuildSceneFromFile(e, file, "scenes/city.json"); });
  int variant = 0;
  for (auto _ : state) {
    state.PauseTiming();
    file = WriteCity(objects, ++variant);
    state.ResumeTiming();
    engine.LoadSceneNow("city");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove(file);
}
BENCHMARK(BM_LoadSceneOf5000ObjectsFirstTime)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
