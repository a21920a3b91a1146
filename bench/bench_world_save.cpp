// Saving and loading the sample campaign: write_campaign_save into a file
// and load_campaign_save from it (with the post-load fix-up), against
// copying the same save file (a whole-file read and write), measured in the
// same run. The sample data is copied to a private folder first; the world
// is the sample campaign built as the program's "strat:" start builds it.
//   save         saves per second (items)
//   load         loads per second (items)
//   vs_copy      save or load time over the copy time of the save file
//   bytes        size of the save
#include <benchmark/benchmark.h>


#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/bench_clock.h"
#include "fuzz/fuzz_sample_game.h"
#include "game/campaign/world/world.h"
#include "game/shell/campaign_save.h"
#include "game/shell/game_setup.h"
#include "game/shell/game_start.h"
#include "game/shell/static_blocks.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"
#include "zi_dudi/core/unistring.h"

namespace {

// The sample campaign in a private copy of the sample data.
void prepare_once() {
  static const bool prepared = [] {
    static char folder[] = "/tmp/bench_world_save_XXXXXX";
    if (!get_world()->build(fuzz_sample_game(folder, "imperial_campaign", false, 1))) std::abort();
    return true;
  }();
  (void)prepared;
}

bool save(const char* path) {
  OUTPUT_FILE file;
  if (!file.open(UNISTRING(path).chars(), false)) return false;
  const bool written = write_campaign_save(file);
  return file.close() && written;
}

bool load(const char* path) {
  INPUT_FILE input;
  if (!input.open(UNISTRING(path), false)) return false;
  const bool loaded = load_campaign_save(input);
  input.close();
  return loaded;
}

// The reference: the save file read whole and written to another file.
size_t copy_save(const char* from, const char* to) {
  std::ifstream in(from, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes.size();
}

void BM_world_save(benchmark::State& state) {
  prepare_once();
  for (auto _ : state) {
    if (!save("bench.sav")) state.SkipWithError("save failed");
  }
  state.SetItemsProcessed(state.iterations());
  const double saving = bench_best_seconds(5, [] { save("bench.sav"); });
  const double copying = bench_best_seconds(5, [] { copy_save("bench.sav", "copy.sav"); });
  state.counters["vs_copy"] = copying > 0.0 ? saving / copying : 0.0;
  state.counters["bytes"] = static_cast<double>(copy_save("bench.sav", "copy.sav"));
}

void BM_world_load(benchmark::State& state) {
  prepare_once();
  if (!save("bench.sav")) state.SkipWithError("save failed");
  for (auto _ : state) {
    if (!load("bench.sav")) state.SkipWithError("load failed");
  }
  state.SetItemsProcessed(state.iterations());
  const double loading = bench_best_seconds(5, [] { load("bench.sav"); });
  const double copying = bench_best_seconds(5, [] { copy_save("bench.sav", "copy.sav"); });
  state.counters["vs_copy"] = copying > 0.0 ? loading / copying : 0.0;
}

}  // namespace

BENCHMARK(BM_world_save)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_world_load)->Unit(benchmark::kMicrosecond);
