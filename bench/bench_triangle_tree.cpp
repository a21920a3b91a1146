// Line picks on a ground mesh: the triangle box tree against a scan of every
// triangle.
//
// The mesh is a height field of 128 x 128 squares of side 2 (32768
// triangles, heights 0..6), as the battlefield ground builds one tree per
// ground mesh. The lines start above the ground and run down at a slant,
// the way a pick from the camera does; all three cases answer the same
// points.
//   tree_build   building the tree over the whole mesh (items = triangles)
//   tree_pick    TRIANGLE_BOX_TREE::ray_pick, margin 0.05 (items = picks)
//   brute_pick   LINE_SEGMENT_3D::triangle_crossing against every triangle,
//                keeping the nearest (items = picks)
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cstdint>
#include <vector>

#include "game/util/geometry/space_primitives.h"
#include "game/util/geometry/triangle_tree.h"
#include "zi_dudi/core/random_generator.h"

namespace {

constexpr int32_t CELLS = 128;
constexpr int32_t RAY_COUNT = 1024;

struct GROUND {
  std::vector<POINT_3D> vertices;
  std::vector<uint16_t> indices;
  std::vector<POINT_3D> origins;
  std::vector<POINT_3D> vectors;

  GROUND() {
    RANDOM_GENERATOR random;
    random.seed(77);
    for (int32_t z = 0; z <= CELLS; ++z) {
      for (int32_t x = 0; x <= CELLS; ++x) {
        vertices.push_back(POINT_3D{2.0f * x, 6.0f * random.next_unit(), 2.0f * z});
      }
    }
    const int32_t row = CELLS + 1;
    for (int32_t z = 0; z < CELLS; ++z) {
      for (int32_t x = 0; x < CELLS; ++x) {
        const uint16_t a = static_cast<uint16_t>(z * row + x);
        const uint16_t c = static_cast<uint16_t>(a + row);
        for (uint16_t i : {a, c, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 1), c,
                           static_cast<uint16_t>(c + 1)}) {
          indices.push_back(i);
        }
      }
    }
    for (int32_t r = 0; r < RAY_COUNT; ++r) {
      origins.push_back(
          POINT_3D{2.0f * CELLS * random.next_unit(), 30.0f, 2.0f * CELLS * random.next_unit()});
      vectors.push_back(POINT_3D{random.next_unit() - 0.5f, -1.0f, random.next_unit() - 0.5f});
    }
  }
  uint32_t index_count() const { return static_cast<uint32_t>(indices.size()); }
  uint32_t vertex_count() const { return static_cast<uint32_t>(vertices.size()); }
};

const GROUND& ground() {
  static const GROUND g;
  return g;
}

void BM_tree_build(benchmark::State& state) {
  const GROUND& g = ground();
  for (auto _ : state) {
    TRIANGLE_BOX_TREE tree;
    benchmark::DoNotOptimize(
        tree.build_all(g.indices.data(), g.index_count(), g.vertices.data(), g.vertex_count()));
  }
  state.SetItemsProcessed(state.iterations() * (g.index_count() / 3));
}

void BM_tree_pick(benchmark::State& state) {
  const GROUND& g = ground();
  TRIANGLE_BOX_TREE tree;
  tree.build_all(g.indices.data(), g.index_count(), g.vertices.data(), g.vertex_count());
  int64_t hits = 0;
  for (auto _ : state) {
    for (int32_t r = 0; r < RAY_COUNT; ++r) {
      POINT_3D q;
      hits += tree.ray_pick(q, g.origins[r], g.vectors[r], 0.05f) ? 1 : 0;
      benchmark::DoNotOptimize(q);
    }
  }
  state.SetItemsProcessed(state.iterations() * RAY_COUNT);
  state.counters["hit_share"] =
      static_cast<double>(hits) / static_cast<double>(state.iterations() * RAY_COUNT);
}

void BM_brute_pick(benchmark::State& state) {
  const GROUND& g = ground();
  const uint32_t triangles = g.index_count() / 3;
  int64_t hits = 0;
  for (auto _ : state) {
    for (int32_t r = 0; r < RAY_COUNT; r += 16) {  // one in 16: the scan is slow
      const POINT_3D& o = g.origins[r];
      const POINT_3D& v = g.vectors[r];
      const LINE_SEGMENT_3D line(o, POINT_3D{o.x + v.x, o.y + v.y, o.z + v.z});
      float best = FLT_MAX;
      bool found = false;
      POINT_3D point;
      for (uint32_t t = 0; t < triangles; ++t) {
        POINT_3D q;
        if (!line.triangle_crossing(q, g.vertices[g.indices[t * 3]], g.vertices[g.indices[t * 3 + 1]],
                                    g.vertices[g.indices[t * 3 + 2]], true, 0.01f)) {
          continue;
        }
        const float d = (q.x - o.x) * v.x + (q.y - o.y) * v.y + (q.z - o.z) * v.z;
        if (d < best) {
          best = d;
          point = q;
          found = true;
        }
      }
      hits += found ? 1 : 0;
      benchmark::DoNotOptimize(point);
    }
  }
  state.SetItemsProcessed(state.iterations() * (RAY_COUNT / 16));
  state.counters["hit_share"] =
      static_cast<double>(hits) / static_cast<double>(state.iterations() * (RAY_COUNT / 16));
}

BENCHMARK(BM_tree_build)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tree_pick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_brute_pick)->Unit(benchmark::kMillisecond);

}  // namespace
