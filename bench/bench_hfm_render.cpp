// Model renderer build.
//
// BM_BuildSampleFigure builds the renderers of data/models/sample_figure.hfm
// (its rigid, flexi and weighted records, the material copy with its
// texture) on the recording device and clears them again, the way a movie
// model takes and drops its display resources. The reference, timed in the
// same run on the thread's CPU clock, is loading the same file through
// HFM_FILE::load with its texture; the counter vs_load is build time over
// load time. Run from the repository root.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/bench_clock.h"
#include "bench/bench_display_open.h"
#include "hfm/loader/hfm_file.h"
#include "hfm/render/hfm_model_render.h"

namespace {

const char* const FIGURE = "data/models/sample_figure.hfm";

void BM_BuildSampleFigure(benchmark::State& state) {
  if (!bench_open_display(GFX_BACKEND_RECORDING, 640)) return state.SkipWithError("no display");
  double load_seconds = 0.0, build_seconds = 0.0;
  {
    HFM_MODEL_RENDERER renderer;
    for (auto _ : state) {
      HFM_FILE file;
      const double start = bench_thread_seconds();
      if (!file.load(FIGURE, true)) return state.SkipWithError("run from the repository root");
      const double loaded = bench_thread_seconds();
      renderer.build(file.model_data, false, false);
      renderer.clear();
      build_seconds += bench_thread_seconds() - loaded;
      load_seconds += loaded - start;
      gfx_recording_clear_log();
    }
  }
  state.counters["vs_load"] = load_seconds > 0.0 ? build_seconds / load_seconds : 0.0;
  state.counters["build_us"] = benchmark::Counter(build_seconds * 1e6 / static_cast<double>(state.iterations()));
  bench_close_display();
}

BENCHMARK(BM_BuildSampleFigure)->Unit(benchmark::kMicrosecond);

}  // namespace
