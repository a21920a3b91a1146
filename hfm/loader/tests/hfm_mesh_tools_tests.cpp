// The optimiser and quantiser: the welding and triangle cases, the rounding
// of positions, alpha and colours, and the size limit.
#include <gtest/gtest.h>

#include <vector>

#include "hfm/loader/hfm_flexi_data.h"
#include "hfm/loader/hfm_mesh_tools.h"
#include "hfm/loader/hfm_rigid_data.h"
#include "hfm/loader/hfm_weighted_data.h"

namespace {

HFM_RIGID_VERTEX at(float x, float y, float z) {
  HFM_RIGID_VERTEX v;
  v.position[0] = x;
  v.position[1] = y;
  v.position[2] = z;
  return v;
}

using CORNERS = std::vector<std::vector<uint16_t>>;

CORNERS corners_of(const HFM_RIGID_DATA& r) {
  CORNERS result;
  for (uint32_t t = 0; t < r.triangle_count(); ++t)
    result.push_back({r.triangles()[t].corner[0], r.triangles()[t].corner[1], r.triangles()[t].corner[2]});
  return result;
}

}  // namespace

TEST(HfmMeshTools, OptimiseWeldsDropsAndRenumbers) {
  struct CASE {
    const char* what;
    std::vector<HFM_RIGID_VERTEX> vertices;
    CORNERS triangles;
    std::vector<float> kept_x;  // x of the output vertices in order
    CORNERS expected;
  };
  HFM_RIGID_VERTEX bent = at(1, 0, 0);
  bent.normal[0] = 1.0f;  // same position as vertex 1, another normal
  const std::vector<HFM_RIGID_VERTEX> three = {at(0, 0, 0), at(1, 0, 0), at(0, 1, 0)};
  const CASE cases[] = {
      {"a rotation repeats, the opposite winding stays", three, {{0, 1, 2}, {1, 2, 0}, {0, 2, 1}}, {0, 1, 0},
       {{0, 1, 2}, {0, 2, 1}}},
      {"corners welding to one vertex", {at(0, 0, 0), at(1, 0, 0), at(0, 0, 0)}, {{0, 1, 2}}, {}, {}},
      {"two corners at one position", {at(0, 0, 0), at(1, 0, 0), bent}, {{0, 1, 2}}, {}, {}},
      {"weld, renumber, drop the unused",
       {at(0, 0, 0), at(1, 0, 0), at(0, 1, 0), at(0, 0, 0), at(2, 2, 0), at(9, 9, 9)},
       {{0, 1, 2}, {3, 4, 1}},
       {0, 1, 0, 2},
       {{0, 1, 2}, {0, 3, 1}}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    HFM_RIGID_DATA r;
    r.vertex_list() = c.vertices;
    for (const auto& t : c.triangles) r.triangle_list().push_back(HFM_TRIANGLE{{t[0], t[1], t[2]}});
    r.optimise();
    std::vector<float> xs;
    for (uint32_t i = 0; i < r.vertex_count(); ++i) xs.push_back(r.vertex(i)->position[0]);
    EXPECT_EQ(xs, c.kept_x);
    EXPECT_EQ(corners_of(r), c.expected);
  }
}

TEST(HfmMeshTools, OptimiseComparesEachKindsOwnFields) {
  // Vertex 3 repeats vertex 0 but follows another object: both stay.
  HFM_FLEXI_DATA flexi;
  for (const HFM_RIGID_VERTEX& base : {at(0, 0, 0), at(1, 0, 0), at(0, 1, 0), at(0, 0, 0)}) {
    HFM_FLEXI_VERTEX v;
    static_cast<HFM_RIGID_VERTEX&>(v) = base;
    v.object_index = flexi.vertex_count() == 3 ? 1 : 0;
    flexi.vertex_list().push_back(v);
  }
  flexi.triangle_list().push_back(HFM_TRIANGLE{{0, 1, 2}});
  flexi.triangle_list().push_back(HFM_TRIANGLE{{3, 2, 1}});
  flexi.optimise();
  EXPECT_EQ(flexi.vertex_count(), 4u);
  EXPECT_EQ(flexi.triangle_count(), 2u);

  HFM_WEIGHTED_DATA weighted;
  for (int i = 0; i < 4; ++i) {
    HFM_WEIGHTED_VERTEX v;
    v.position[0] = float(i % 3);
    v.position[1] = float(i / 2);
    v.weight = i == 3 ? 0.5f : 0.0f;
    weighted.weighted_list().push_back(v);
  }
  weighted.weighted_list()[3] = weighted.weighted_list()[0];
  weighted.triangle_list().push_back(HFM_TRIANGLE{{0, 1, 2}});
  weighted.triangle_list().push_back(HFM_TRIANGLE{{3, 2, 1}});
  weighted.optimise();
  EXPECT_EQ(weighted.vertex_count(), 3u);  // vertex 3 welds with vertex 0
  EXPECT_EQ(weighted.triangle_count(), 2u);
}

TEST(HfmMeshTools, QuantiseRoundsAndSets) {
  HFM_RIGID_DATA r;
  for (float x : {0.3f, 0.375f}) r.vertex_list().push_back(at(x, 0, 0));
  r.quantise(4.0f, 0, 0, 0, 0.0f);
  EXPECT_FLOAT_EQ(r.vertex(0)->position[0], 0.25f);
  EXPECT_FLOAT_EQ(r.vertex(1)->position[0], 0.5f);  // 1.5 rounds to 2

  r.vertex_list()[0].uv[0] = 0.7f;
  r.quantise(0.0f, -10, -128, -255000000, -1.0f);
  for (uint32_t i = 0; i < 2; ++i) {
    const HFM_RIGID_VERTEX* v = r.vertex(i);
    EXPECT_EQ(v->normal[1], 1.0f);
    EXPECT_EQ(v->normal[0], 0.0f);
    EXPECT_EQ(v->colour[3], 128);
    EXPECT_EQ(v->colour[2], 255);  // red
    EXPECT_EQ(v->colour[1], 0);
    EXPECT_EQ(v->colour[0], 0);
    EXPECT_EQ(v->uv[0], 0.0f);
  }

  struct ALPHA {
    uint8_t before;
    uint8_t after;
  };
  for (ALPHA a : {ALPHA{50, 0}, ALPHA{100, 128}, ALPHA{200, 255}}) {
    r.vertex_list()[0].colour[3] = a.before;
    r.quantise(0.0f, 0, 2, 0, 0.0f);
    EXPECT_EQ(r.vertex(0)->colour[3], a.after) << int(a.before);
  }

  // A zero group leaves its channel; the others quantise to two levels.
  r.vertex_list()[0].colour[2] = 100;  // red
  r.vertex_list()[0].colour[1] = 100;  // green
  r.vertex_list()[0].colour[0] = 100;  // blue
  r.quantise(0.0f, 0, 0, 2000002, 0.0f);
  EXPECT_EQ(r.vertex(0)->colour[2], 128);
  EXPECT_EQ(r.vertex(0)->colour[1], 100);
  EXPECT_EQ(r.vertex(0)->colour[0], 128);
}

TEST(HfmMeshTools, RecordsOf65535VerticesAreLeftAlone) {
  HFM_RIGID_DATA r;
  r.vertex_list().assign(65535, at(0.3f, 0, 0));
  r.triangle_list().push_back(HFM_TRIANGLE{{0, 0, 0}});
  r.quantise(4.0f, -1, 0, 0, 0.0f);
  r.optimise();
  EXPECT_EQ(r.vertex_count(), 65535u);
  EXPECT_EQ(r.triangle_count(), 1u);
  EXPECT_FLOAT_EQ(r.vertex(65534)->position[0], 0.3f);
  EXPECT_EQ(r.vertex(0)->normal[2], 0.0f);
}
