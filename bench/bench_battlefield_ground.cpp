// One battlefield's landscape: the battlefield ground's build step (fill,
// building groups, general features, roads and rivers, ambient
// settlements, plan slots) on a sub-tile of the sample campaign, against the
// ground tile's fill from the campaign map alone, measured in the same run.
// The sample data is copied to a private folder first; the world is the
// sample campaign built as the program's "strat:" start builds it, with a
// road painted across the benchmarked tile and its neighbours so that the
// roads are laid.
//   BM_battlefield_ground   one build step per iteration (us)
//   BM_ground_tile_fill     one fill per iteration (us)
//   build_us, fill_us       best of 20 runs of each
//   vs_fill                 build time over fill time
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "bench/bench_clock.h"
#include "fuzz/fuzz_sample_game.h"
#include "game/battle/battlefield/battlefield_terrain_stand_in.h"
#include "game/campaign/map/ground_roads.h"
#include "game/campaign/map/ground_tile.h"
#include "game/campaign/map/world_map.h"
#include "game/display/ground_water/battlefield_ground_build_stand_in.h"
#include "game/display/ground_water/battlefield_ground_stand_in.h"
#include "zi_dudi/core/random_generator.h"

namespace {

// The benchmarked sub-tile: the north-west quarter of campaign tile (10, 6).
constexpr int32_t COLUMN = 20;
constexpr int32_t ROW = 13;

void prepare_once() {
  static const bool prepared = [] {
    static char folder[] = "/tmp/bench_battlefield_ground_XXXXXX";
    if (!get_world()->build(fuzz_sample_game(folder, "imperial_campaign", false, 1))) std::abort();
    WORLD_MAP& map = *get_world_map();
    for (int32_t x = 9; x <= 11; ++x) map.tile(x, 6).road_level = 2;
    map.tile(10, 5).road_level = 2;
    map.tile(10, 7).road_level = 2;
    return true;
  }();
  (void)prepared;
}

struct BENCH_GROUND {
  std::unique_ptr<GROUND_TILE> tile = std::make_unique<GROUND_TILE>();
  BATTLEFIELD_GROUND ground;
  RANDOM_GENERATOR random;

  void build() {
    random.seed(1234);
    GROUND_ROADS::unload();
    build_battlefield_ground(ground, *tile, *get_world_map(), COLUMN, ROW, random);
  }
  void fill() {
    tile->clear();
    tile->clear_tags();
    const WORLD_MAP& map = *get_world_map();
    tile->fill_from_world_map(map, COLUMN, ROW, map.vertex(COLUMN, ROW).climate, 0, 0);
  }
};

void BM_battlefield_ground(benchmark::State& state) {
  prepare_once();
  BENCH_GROUND bench;
  for (auto _ : state) {
    bench.build();
    benchmark::DoNotOptimize(bench.tile->cells[16][16].noise);
  }
  const double build = bench_best_seconds(20, [&bench] { bench.build(); });
  const double fill = bench_best_seconds(20, [&bench] { bench.fill(); });
  state.counters["build_us"] = build * 1e6;
  state.counters["fill_us"] = fill * 1e6;
  state.counters["vs_fill"] = fill > 0.0 ? build / fill : 0.0;
  state.counters["placed"] = bench.ground.placed.count();
}

void BM_ground_tile_fill(benchmark::State& state) {
  prepare_once();
  BENCH_GROUND bench;
  for (auto _ : state) {
    bench.fill();
    benchmark::DoNotOptimize(bench.tile->cells[16][16].noise);
  }
}

}  // namespace

BENCHMARK(BM_battlefield_ground)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ground_tile_fill)->Unit(benchmark::kMicrosecond);
