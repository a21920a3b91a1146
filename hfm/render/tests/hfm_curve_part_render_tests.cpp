#include <gtest/gtest.h>

#include <cstring>

#include "hfm/loader/hfm_curve_data.h"
#include "hfm/loader/hfm_model_part.h"
#include "hfm/render/hfm_curve_render.h"
#include "hfm/render/hfm_part_render.h"
#include "hfm/render/tests/hfm_render_fixture.h"
#include "zi_dudi/display/display_buffers.h"

namespace {

using HfmCurvePieceRender = HfmRenderRecording;

// One Bezier segment over the points.
void make_curve(HFM_CURVE_DATA& curve, std::initializer_list<GFX_VECTOR> points) {
  curve.control_points.reserve_exact(static_cast<uint32_t>(points.size()));
  for (const GFX_VECTOR& p : points) curve.control_points.append(p);
  if (points.size() < 2) return;
  HFM_CURVE_SEGMENT& segment = curve.segments.emplace();
  segment.points = &curve.control_points[0];
  segment.degree = static_cast<int32_t>(points.size()) - 1;
}

// The floats of the buffer's vertices, read back from the recording device.
std::vector<float> read_back(VERTEX_BUFFER* buffer) {
  const uint32_t n = buffer->get_count();
  const VERTEX_LOCK& lock = buffer->lock_plain();
  std::vector<float> values(n * lock.stride / 4);
  std::memcpy(values.data(), lock.vertices, values.size() * 4);
  buffer->unlock();
  return values;
}

TEST_F(HfmCurvePieceRender, CurveKeepsOnlyWhereItTurns) {
  struct CASE {
    std::initializer_list<GFX_VECTOR> points;
    float angle;
    int vertices;  // -1: no buffer
  } cases[] = {
      {{{0, 0, 0}}, 0.006f, -1},
      {{{0, 0, 0}, {4, 0, 0}}, 0.006f, 2},
      // Tangent and chord equal the last kept direction exactly: the strict
      // comparisons keep nothing between the ends even at angle 0.
      {{{0, 0, 0}, {4, 0, 0}}, 0.0f, 2},
  };
  for (const CASE& c : cases) {
    HFM_CURVE_DATA curve;
    make_curve(curve, c.points);
    HFM_CURVE_RENDERER renderer;
    renderer.create(curve, c.angle);
    if (c.vertices < 0) {
      EXPECT_EQ(renderer.vertex_buffer, nullptr);
      EXPECT_EQ(renderer.box, nullptr);
      continue;
    }
    ASSERT_NE(renderer.vertex_buffer, nullptr);
    EXPECT_EQ(renderer.vertex_buffer->get_count(), static_cast<uint32_t>(c.vertices));
    EXPECT_EQ(read_back(renderer.vertex_buffer), (std::vector<float>{0, 0, 0, 4, 0, 0}));
    EXPECT_FLOAT_EQ(renderer.box->centre[0], 2.0f);
    EXPECT_FLOAT_EQ(renderer.box->size[0], 4.0f);
  }

  // A parabola: the kept points start and end at the curve's ends, lie on it,
  // and the box holds its top.
  HFM_CURVE_DATA arc;
  make_curve(arc, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  HFM_CURVE_RENDERER renderer;
  renderer.create(arc, 0.006f);
  ASSERT_NE(renderer.vertex_buffer, nullptr);
  const std::vector<float> points = read_back(renderer.vertex_buffer);
  const size_t n = points.size() / 3;
  EXPECT_GT(n, 10u);
  EXPECT_LT(n, 1000u);
  EXPECT_EQ(points[0], 0.0f);
  EXPECT_FLOAT_EQ(points[3 * n - 3], 2.0f);
  for (size_t i = 0; i < n; ++i) {
    const float x = points[3 * i], y = points[3 * i + 1];
    EXPECT_NEAR(y, x * (2.0f - x) / 2.0f, 1e-5f);
  }
  EXPECT_NEAR(renderer.box->size[1], 0.5f, 1e-4f);

  // A buffer that cannot be made or locked leaves neither buffer nor box.
  for (const char* failing : {"create_vertex_buffer", "lock vertices"}) {
    gfx_recording_fail(failing, GFX_ERR_INVALIDCALL, 1);
    renderer.release();
    renderer.create(arc, 0.006f);
    EXPECT_EQ(renderer.vertex_buffer, nullptr) << failing;
    EXPECT_EQ(renderer.box, nullptr) << failing;
  }
}

TEST_F(HfmCurvePieceRender, PieceGroupsBecomeUnindexedCorners) {
  HFM_MODEL_PIECE piece;
  for (float x : {0.0f, 1.0f, 2.0f, 3.0f}) piece.working_positions.push_back({{x, x * 10.0f, 0.0f}});
  HFM_PIECE_COLOUR colour;
  const uint8_t bytes[4] = {0x33, 0x22, 0x11, 0x80};
  std::memcpy(colour.bytes, bytes, 4);
  piece.colours.push_back(colour);

  HFM_PIECE_FACE_GROUP& plain = piece.face_groups.emplace_back();
  plain.triangles = {{{0, 1, 2}}, {{2, 3, 0}}};
  plain.normals.resize(2);
  for (int t = 0; t < 2; ++t) {
    for (int k = 0; k < 3; ++k) plain.normals[t].corner[k][0] = static_cast<float>(3 * t + k);
  }
  HFM_PIECE_FACE_GROUP& coloured = piece.face_groups.emplace_back();
  coloured.triangles = {{{1, 2, 3}}};
  coloured.colour_indices = {{{0, 0, 0}}};
  coloured.has_uv = 1;
  coloured.corners.resize(3);
  coloured.corners[2].u = 0.25f;
  coloured.corners[2].v = 0.75f;
  piece.face_groups.emplace_back();  // no triangles
  for (HFM_PIECE_FACE_GROUP& group : piece.face_groups) {
    group.positions = &piece.working_positions;
    group.colours = &piece.colours;
  }

  HFM_PIECE_RENDERER renderer;
  renderer.create(piece);
  ASSERT_EQ(renderer.group_count, 3u);
  ASSERT_NE(renderer.group_vertex_buffers[0], nullptr);
  EXPECT_EQ(renderer.group_vertex_buffers[2], nullptr);
  EXPECT_EQ(renderer.corner_count(), 9u);

  // Position and normal, 6 floats a corner; corner 4 is triangle 1's index 1
  // (position 3) with the fifth corner normal.
  const std::vector<float> plain_values = read_back(renderer.group_vertex_buffers[0]);
  ASSERT_EQ(plain_values.size(), 36u);
  EXPECT_EQ(std::vector<float>(plain_values.begin() + 24, plain_values.begin() + 30),
            (std::vector<float>{3, 30, 0, 4, 0, 0}));

  // Position, colour, uv: colour bytes 0x11, 0x22, 0x33, 0x7F.
  const std::vector<float> coloured_values = read_back(renderer.group_vertex_buffers[1]);
  ASSERT_EQ(coloured_values.size(), 18u);
  uint8_t written[4];
  std::memcpy(written, &coloured_values[3], 4);
  EXPECT_EQ(std::vector<uint8_t>(written, written + 4), (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x7F}));
  EXPECT_EQ(coloured_values[16], 0.25f);
  EXPECT_EQ(coloured_values[17], 0.75f);

  HFM_MODEL_PIECE empty;
  renderer.create(empty);
  EXPECT_EQ(renderer.group_count, 8u);
  renderer.release();
  EXPECT_EQ(renderer.group_vertex_buffers, nullptr);
}

}  // namespace

namespace {

TEST_F(HfmCurvePieceRender, PieceGlyphsSizeByPerimeterAndKeepSlotsOfGroupsWithoutNormals) {
  HFM_MODEL_PIECE piece;
  piece.working_positions = {{{0, 0, 0}}, {{3, 0, 0}}, {{3, 4, 0}}};
  HFM_PIECE_FACE_GROUP& bare = piece.face_groups.emplace_back();
  bare.triangles = {{{0, 1, 2}}};
  HFM_PIECE_FACE_GROUP& normals = piece.face_groups.emplace_back();
  normals.triangles = {{{0, 1, 2}}};
  normals.normals.resize(1);
  for (int k = 0; k < 3; ++k) normals.normals[0].corner[k][1] = 1.0f;
  for (HFM_PIECE_FACE_GROUP& group : piece.face_groups) group.positions = &piece.working_positions;

  HFM_PIECE_RENDERER renderer;
  renderer.create(piece);
  ASSERT_TRUE(renderer.build_normal_geometry());
  EXPECT_EQ(renderer.glyphs.glyph_index_buffer->get_count(), 6u * 12u);
  const std::vector<float> glyphs = read_back(renderer.glyphs.glyph_vertex_buffer);
  ASSERT_EQ(glyphs.size(), 24u * 6u);
  // Corner 3 (the second group's first) has its apex 6 x 0.19998 above (0, 0, 0):
  // sides 3, 4 and 5 make 12 x 0.3333 x 0.05.
  const float* apex = &glyphs[(4 * 3 + 3) * 6];
  EXPECT_NEAR(apex[1], 6.0f * 0.19998f, 1e-5f);
  // The first group's slots stay unwritten.
  for (size_t i = 0; i < 12u * 6u; ++i) EXPECT_EQ(glyphs[i], 0.0f);
}

}  // namespace
