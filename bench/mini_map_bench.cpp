// What the HUD's mini-map costs a frame, on the shipped city: its own step
// (finding the car and the points to mark, turning the view, placing the
// marks) and the front end's part of drawing it (every shape cut to the
// map's round edge and laid out as triangles, as the window's interface
// renderer does), each timed alone. The window's whole frame with and
// without the map is bench/window_bench.cpp.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "game/boot.h"
#include "platform/data/prefs_store.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file.h"
#include "platform/ui/shape_image.h"
#include "scenes/mini_map.h"

namespace {

struct City {
  platform::Engine engine;
  game::MiniMap* map = nullptr;
  City() {
    platform::PrefsStore::SetCurrent(platform::PrefsStore::InMemory());
    game::Boot(engine);
    platform::RegisterContentScenes(engine, platform::GameContent::Load(KB_SOURCE_DIR "/content"));
    engine.LoadSceneNow("city");
    for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60);
    map = engine.FindObjectOfType<game::MiniMap>();
  }
};

City& TheCity() {
  static City city;
  return city;
}

void BM_MiniMapStep(benchmark::State& state) {
  game::MiniMap& map = *TheCity().map;
  for (auto _ : state) map.OnFrame();
  state.counters["marks"] = static_cast<double>(map.marked.size());
}
BENCHMARK(BM_MiniMapStep);

struct Vertex {
  float x, y, u, v, colour[4];
};

void BM_MiniMapDrawnAsTriangles(benchmark::State& state) {
  const platform::ShapeImage& shapes = *TheCity().map->map;
  const platform::Vec2 half = shapes.transform().rectSize() * 0.5f;
  std::vector<Vertex> vertices;
  for (auto _ : state) {
    vertices.clear();
    shapes.ForEachDrawn(half, [&](std::span<const platform::Vec2> corners, platform::Color c) {
      for (size_t i = 1; i + 1 < corners.size(); ++i)
        for (const platform::Vec2 p : {corners[0], corners[i], corners[i + 1]})
          vertices.push_back({p.x, p.y, 0.5f, 0.5f, {c.r, c.g, c.b, c.a}});
    });
    benchmark::DoNotOptimize(vertices.data());
  }
  state.counters["triangles"] = static_cast<double>(vertices.size() / 3);
}
BENCHMARK(BM_MiniMapDrawnAsTriangles);

}  // namespace

BENCHMARK_MAIN();
