// Processor skinning of the model renderers.
//
// A flat grid of 8,000 vertices (80 x 100) split between four animation
// objects is drawn by a flexi and by a weighted renderer on the recording
// device (whose draws cost next to nothing), so the figure is the skinning
// and the vertex-buffer rewrite of every draw. The reference, timed in the
// same run on the thread's CPU clock, is a plain per-vertex multiply of the
// same positions and normals by one 4 x 4 matrix into an array.
// Counters: items_per_second = skinned vertices per second; vs_plain = time
// per vertex over the reference's time per vertex.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/bench_display_open.h"
#include "hfm/loader/hfm_anim_data.h"
#include "hfm/render/hfm_flexi_render.h"

namespace {

constexpr uint16_t GRID_X = 80;
constexpr uint16_t GRID_Y = 100;
constexpr uint32_t VERTICES = uint32_t{GRID_X} * GRID_Y;

template <class VERTEX>
void fill_grid(std::vector<VERTEX>& vertices, std::vector<HFM_TRIANGLE>& triangles) {
  for (uint16_t y = 0; y < GRID_Y; ++y) {
    for (uint16_t x = 0; x < GRID_X; ++x) {
      VERTEX v;
      v.position[0] = x;
      v.position[1] = y;
      const int32_t object = (x * 4) / GRID_X;
      if constexpr (std::is_same_v<VERTEX, HFM_FLEXI_VERTEX>) {
        v.object_index = object;
      } else {
        v.first_object = object;
        v.second_object = (object + 1) % 4;
        v.weight = static_cast<float>(x % 20) / 20.0f;
      }
      vertices.push_back(v);
    }
  }
  for (uint16_t y = 0; y + 1 < GRID_Y; ++y) {
    for (uint16_t x = 0; x + 1 < GRID_X; ++x) {
      const uint16_t a = static_cast<uint16_t>(y * GRID_X + x);
      HFM_TRIANGLE t;
      t.corner[0] = a;
      t.corner[1] = static_cast<uint16_t>(a + GRID_X);
      t.corner[2] = static_cast<uint16_t>(a + 1);
      triangles.push_back(t);
    }
  }
}

// Four objects, each a small turn and a move.
void fill_animation(HFM_ANIM_DATA& animation) {
  for (int i = 0; i < 4; ++i) {
    HFM_ANIM_OBJECT& object = animation.objects.emplace();
    const float a = 0.1f * static_cast<float>(i + 1);
    object.matrix.m[0] = std::cos(a);
    object.matrix.m[1] = std::sin(a);
    object.matrix.m[4] = -std::sin(a);
    object.matrix.m[5] = std::cos(a);
    set_translation(object.matrix, static_cast<float>(i), 0.5f, 0.0f);
  }
}

// Seconds per vertex of p·M and n·R into an array, over the same count.
double plain_seconds_per_vertex() {
  static const double measured = [] {
    HFM_MATRIX m;
    m.m[1] = 0.1f;
    m.m[12] = 2.0f;
    std::vector<float> in(VERTICES * 6, 1.5f);
    std::vector<float> out(VERTICES * 6);
    const int rounds = 400;
    const double begin = bench_thread_seconds();
    for (int r = 0; r < rounds; ++r) {
      for (uint32_t i = 0; i < VERTICES; ++i) {
        const float* p = &in[i * 6];
        float* o = &out[i * 6];
        for (int c = 0; c < 3; ++c) {
          o[c] = p[0] * m.m[c] + p[1] * m.m[4 + c] + p[2] * m.m[8 + c] + m.m[12 + c];
          o[3 + c] = p[3] * m.m[c] + p[4] * m.m[4 + c] + p[5] * m.m[8 + c];
        }
      }
      benchmark::DoNotOptimize(out.data());
      benchmark::ClobberMemory();
    }
    return (bench_thread_seconds() - begin) / (double{VERTICES} * rounds);
  }();
  return measured;
}

template <class RENDERER, class RECORD>
void run_draws(benchmark::State& state, RECORD& record) {
  if (!bench_open_display(GFX_BACKEND_RECORDING, 640)) {
    state.SkipWithError("no recording display");
    return;
  }
  const double plain = plain_seconds_per_vertex();
  {
    RENDERER renderer;
    renderer.create(record, false, 0);
    HFM_ANIM_DATA animation{UNISTRING()};
    fill_animation(animation);
    renderer.update_from_animation(animation);
    const HFM_MATRIX parent;
    const double begin = bench_thread_seconds();
    for (auto _ : state) {
      benchmark::DoNotOptimize(renderer.draw(parent));
      gfx_recording_clear_log();
    }
    const double per_vertex = (bench_thread_seconds() - begin) / (double(state.iterations()) * VERTICES);
    state.SetItemsProcessed(state.iterations() * VERTICES);
    state.counters["vs_plain"] = benchmark::Counter(per_vertex / plain);
  }
  bench_close_display();
}

void BM_FlexiDraw(benchmark::State& state) {
  HFM_FLEXI_DATA record;
  fill_grid(record.vertex_list(), record.triangle_list());
  run_draws<HFM_FLEXI_RENDERER>(state, record);
}
BENCHMARK(BM_FlexiDraw)->Unit(benchmark::kMicrosecond);

void BM_WeightedDraw(benchmark::State& state) {
  HFM_WEIGHTED_DATA record;
  std::vector<HFM_WEIGHTED_VERTEX> vertices;
  vertices.reserve(VERTICES);
  fill_grid(vertices, record.triangle_list());
  for (const HFM_WEIGHTED_VERTEX& v : vertices) record.weighted_list().push_back(v);
  run_draws<HFM_WEIGHTED_RENDERER>(state, record);
}
BENCHMARK(BM_WeightedDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
