// Building the campaign map: the full build from the map folder against the
// read of the map cache it writes, for the sample's 24 x 16 map and a
// 512 x 512 map from the map painter's generator (seed 512: about 150 land
// regions, four seas). The sample data is copied to a private folder, every
// database loaded and the campaign block made first.
//   BM_map_full_build   one full build per iteration (the cache deleted
//                       before each)
//   BM_map_cache_read   one build that reads the cache per iteration
//   cache_vs_full       cache read time over full build time (best of 3)
//   <step>_ms           one full build step by step, best of 3: terrain
//                       (the parameter file, the images and the terrain
//                       steps), regions (the regions picture and the region
//                       analysis), landing, shore, midpoints, chains, cache
//                       (the write)
//   searches_share      the stand-in movement searches' share of the full
//                       build: the floods the build made times the mean
//                       time of one flood (measured on the built map), over
//                       the build's time
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_clock.h"
#include "fuzz/fuzz_sample_game.h"
#include "game/campaign/map/map_identity.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/climates.h"
#include "game/db/campaign/regions_db.h"
#include "game/shell/database_loader.h"
#include "game/shell/static_blocks.h"
#include "game/util/text/stream_utils.h"
#include "tools/map_painter/map_painter.h"
#include "zi_dudi/core/unistring.h"

namespace {

constexpr uint32_t GENERATED_SEED = 512;
constexpr int32_t GENERATED_SIDE = 512;

void prepare_once() {
  static const bool prepared = [] {
    static char folder[] = "/tmp/bench_map_build_XXXXXX";
    fuzz_sample_folder(folder);
    MAP_GENERATED generated;
    std::string error;
    if (!map_generate(GENERATED_SEED, GENERATED_SIDE, GENERATED_SIDE, generated, error)) std::abort();
    const std::string target = "data/world/maps/campaign/generated";
    std::filesystem::create_directories(target);
    if (!map_generated_write(generated, target, "generated", error)) std::abort();
    return true;
  }();
  (void)prepared;
}

MAP_IDENTITY identity_of(const char* campaign) {
  return MAP_IDENTITY(UNISTRING(campaign), false, UNISTRING(campaign));
}

bool build(const char* campaign) {
  WORLD_MAP* map = get_world_map();
  map->reset();
  map->climates = &climate_db();
  return map->build_world_map_from_images(identity_of(campaign));
}

void delete_cache(const char* campaign) {
  std::error_code ignored;
  std::filesystem::remove(unistring_to_narrow(map_cache_path(identity_of(campaign))), ignored);
}

// The full build's steps one by one, each timed (seconds), in the build's
// order; the regions database loaded around them as the build loads it.
struct STEP_TIMES {
  double terrain = 0, regions = 0, landing = 0, shore = 0, midpoints = 0, chains = 0, cache = 0;
};

STEP_TIMES time_steps(const char* campaign) {
  STEP_TIMES times;
  WORLD_MAP* map = get_world_map();
  const MAP_IDENTITY identity = identity_of(campaign);
  map->reset();
  map->climates = &climate_db();
  regions_db().clear();
  UNISTRING regions_file;
  map_file_path("descr_regions.txt", identity.folder, regions_file);
  regions_db().load(regions_file, identity);
  double mark = bench_thread_seconds();
  const auto lap = [&mark](double& into) {
    const double now = bench_thread_seconds();
    into = now - mark;
    mark = now;
  };
  map->build_terrain(identity);
  lap(times.terrain);
  UNISTRING regions_image;
  map_file_path("map_regions.tga", identity.folder, regions_image);
  map->build_regions(regions_image);
  lap(times.regions);
  for (MAP_REGION& region : map->used_regions()) region.filter_landing_tiles();
  lap(times.landing);
  map->mark_shore_vertices();
  lap(times.shore);
  map->find_midpoint_tiles();
  lap(times.midpoints);
  map->build_coastal_chains();
  lap(times.chains);
  map->write_map_cache(map_cache_path(identity));
  lap(times.cache);
  regions_db().release_name_table();
  return times;
}

// The mean time of one stand-in flood on the built map: land floods from up
// to 64 land tiles spread over the map, the cache cleared first.
double mean_flood_seconds() {
  const WORLD_MAP* map = get_world_map();
  STRATEGY_MAP* strategy = get_strategy_map();
  const int32_t count = map->width * map->height;
  int32_t floods = 0;
  strategy->clear_extents();
  const double begin = bench_thread_seconds();
  for (int32_t i = 0; i < count && floods < 64; i += count / 64 + 1) {
    if (map->tiles[i].is_sea()) continue;
    strategy->extents.get_tile_extents(4, 1, i, 0, 3);
    ++floods;
  }
  const double seconds = bench_thread_seconds() - begin;
  strategy->clear_extents();
  return floods > 0 ? seconds / floods : 0.0;
}

void report_steps(benchmark::State& state, const char* campaign) {
  STEP_TIMES best;
  for (int run = 0; run < 3; ++run) {
    delete_cache(campaign);
    const STEP_TIMES times = time_steps(campaign);
    if (run == 0) best = times;
    best.terrain = std::min(best.terrain, times.terrain);
    best.regions = std::min(best.regions, times.regions);
    best.landing = std::min(best.landing, times.landing);
    best.shore = std::min(best.shore, times.shore);
    best.midpoints = std::min(best.midpoints, times.midpoints);
    best.chains = std::min(best.chains, times.chains);
    best.cache = std::min(best.cache, times.cache);
  }
  state.counters["terrain_ms"] = best.terrain * 1e3;
  state.counters["regions_ms"] = best.regions * 1e3;
  state.counters["landing_ms"] = best.landing * 1e3;
  state.counters["shore_ms"] = best.shore * 1e3;
  state.counters["midpoints_ms"] = best.midpoints * 1e3;
  state.counters["chains_ms"] = best.chains * 1e3;
  state.counters["cache_ms"] = best.cache * 1e3;
}

void BM_map_full_build(benchmark::State& state, const char* campaign) {
  prepare_once();
  for (auto _ : state) {
    state.PauseTiming();
    delete_cache(campaign);
    state.ResumeTiming();
    if (!build(campaign)) state.SkipWithError("build failed");
  }
  STRATEGY_MAP* strategy = get_strategy_map();
  const double full = bench_best_seconds(3, [campaign] {
    delete_cache(campaign);
    build(campaign);
  });
  delete_cache(campaign);
  const uint64_t floods_before = strategy->extents.floods;
  build(campaign);
  const uint64_t floods = strategy->extents.floods - floods_before;
  const double cached = bench_best_seconds(3, [campaign] { build(campaign); });
  state.counters["full_ms"] = full * 1e3;
  state.counters["cache_vs_full"] = full > 0.0 ? cached / full : 0.0;
  state.counters["floods"] = static_cast<double>(floods);
  state.counters["searches_share"] =
      full > 0.0 ? static_cast<double>(floods) * mean_flood_seconds() / full : 0.0;
  report_steps(state, campaign);
}

void BM_map_cache_read(benchmark::State& state, const char* campaign) {
  prepare_once();
  delete_cache(campaign);
  if (!build(campaign)) state.SkipWithError("build failed");
  for (auto _ : state) {
    if (!build(campaign)) state.SkipWithError("cache read failed");
  }
  const double cached = bench_best_seconds(3, [campaign] { build(campaign); });
  state.counters["cache_ms"] = cached * 1e3;
}

}  // namespace

BENCHMARK_CAPTURE(BM_map_full_build, sample, "imperial_campaign")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_map_cache_read, sample, "imperial_campaign")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_map_full_build, generated_512, "generated")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_map_cache_read, generated_512, "generated")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
