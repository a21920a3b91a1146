// Progressive-mesh build.
//
// The mesh: 80 gently curved sheets of 10 x 10 vertices side by side (8,000
// vertices, 12,960 triangles), each with an open border as a model's parts
// have seams, so that every interior vertex can go. BM_BuildLod runs the
// whole simplification of display_lod_build (neighbours, normals, passes of
// collapses, the level table) with a builder that only takes the result;
// the reference, timed in the same run on the thread's CPU clock, is a plain
// copy of the same vertex and index data. Counters: build_ms, levels, and
// vs_copy (build time over copy time).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bench_clock.h"
#include "zi_dudi/display/display_lod.h"

namespace {

struct BENCH_VERTEX {
  float position[3];
  float normal[3];
  float uv[2];
};

struct BENCH_MESH {
  std::vector<BENCH_VERTEX> vertices;
  std::vector<uint16_t> indices;

  BENCH_MESH() {
    for (uint32_t sheet = 0; sheet < 80; ++sheet) {
      const uint32_t first = static_cast<uint32_t>(vertices.size());
      for (uint32_t y = 0; y < 10; ++y) {
        for (uint32_t x = 0; x < 10; ++x) {
          const float fx = static_cast<float>(sheet * 10 + x), fy = static_cast<float>(y);
          vertices.push_back({{fx, 0.03f * static_cast<float>((x * 7 + y * 3 + sheet) % 5), fy}, {0, 1, 0}, {fx, fy}});
        }
      }
      for (uint32_t y = 0; y < 9; ++y) {
        for (uint32_t x = 0; x < 9; ++x) {
          const uint16_t a = static_cast<uint16_t>(first + y * 10 + x);
          for (uint16_t i : {a, uint16_t(a + 10), uint16_t(a + 1), uint16_t(a + 1), uint16_t(a + 10), uint16_t(a + 11)}) {
            indices.push_back(i);
          }
        }
      }
    }
  }
  LOD_VERTEX_SOURCE source() const {
    LOD_VERTEX_SOURCE s;
    s.data = reinterpret_cast<const uint8_t*>(vertices.data());
    s.stride = sizeof(BENCH_VERTEX);
    s.uv_offset = offsetof(BENCH_VERTEX, uv);
    return s;
  }
};

uint16_t built_levels = 0;

bool take_levels(const LOD_VERTEX_SOURCE&, const uint32_t*, uint16_t, const uint16_t*, uint32_t, uint32_t,
                 const uint32_t*, uint16_t level_count, void*, bool, bool) {
  built_levels = level_count;
  return true;
}

void BM_BuildLod(benchmark::State& state) {
  const BENCH_MESH mesh;
  const LOD_VERTEX_SOURCE source = mesh.source();
  std::vector<BENCH_VERTEX> vertex_copy(mesh.vertices.size());
  std::vector<uint16_t> index_copy(mesh.indices.size());
  double build_seconds = 0.0, copy_seconds = 0.0;
  for (auto _ : state) {
    const double start = bench_thread_seconds();
    if (!display_lod_build(source, static_cast<uint32_t>(mesh.vertices.size()), mesh.indices.data(),
                           static_cast<uint32_t>(mesh.indices.size()), take_levels, nullptr, false, false, nullptr)) {
      return state.SkipWithError("the build failed");
    }
    const double built = bench_thread_seconds();
    std::memcpy(vertex_copy.data(), mesh.vertices.data(), mesh.vertices.size() * sizeof(BENCH_VERTEX));
    std::memcpy(index_copy.data(), mesh.indices.data(), mesh.indices.size() * 2);
    benchmark::ClobberMemory();
    build_seconds += built - start;
    copy_seconds += bench_thread_seconds() - built;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["build_ms"] = benchmark::Counter(build_seconds * 1e3 / n);
  state.counters["levels"] = benchmark::Counter(built_levels);
  state.counters["vs_copy"] = copy_seconds > 0.0 ? build_seconds / copy_seconds : 0.0;
}

BENCHMARK(BM_BuildLod)->Unit(benchmark::kMillisecond);

}  // namespace
