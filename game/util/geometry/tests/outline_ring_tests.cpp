// Outline rings: edge data, orientation, offsets, storage forms, simplification.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "game/util/geometry/axis_box.h"
#include "game/util/geometry/quadrilateral.h"
#include "game/util/sync_checksum.h"
#include "game/util/geometry/tests/outline_fixtures.h"
#include "zi_dudi/core/core_memory.h"

namespace {

// Reverses a whole ring and refreshes its offsets and reflex bits.
void reverse_ring(OUTLINE_EDGE* ring) {
  OUTLINE_EDGE* v = ring;
  do {
    OUTLINE_EDGE* old_next = v->next;
    v->reverse_links();
    v = old_next;
  } while (v != ring);
  ring->update_ring();
}

uint32_t reflex_count(const OUTLINE_EDGE* ring) {
  uint32_t n = 0;
  const OUTLINE_EDGE* v = ring;
  do {
    if (v->flags & OUTLINE_EDGE_REFLEX) ++n;
    v = v->next;
  } while (v != ring);
  return n;
}

bool links_sound(const OUTLINE_EDGE* ring) {
  const uint32_t n = ring->count();
  const OUTLINE_EDGE* v = ring;
  for (uint32_t i = 0; i < n; ++i, v = v->next) {
    if (!v->next || v->next->prev != v) return false;
  }
  return v == ring;
}

}  // namespace

TEST(OutlineRing, SetEdgeGivesBearingsLengthAndNormal) {
  struct CASE {
    POINT_2D to;
    int16_t angle;
  };
  const CASE cases[] = {
      {{0, 5}, 0},            // north
      {{5, 0}, 16384},        // east
      {{-5, 0}, -16384},      // west
      {{0, -5}, -32768},      // south: half a turn wraps to -32768
      {{5, 5}, 8192},         // north-east
      {{-5, -5}, -24576},     // south-west
  };
  for (const CASE& c : cases) {
    OUTLINE_EDGE v;
    v.set_edge(POINT_2D{0, 0}, c.to);
    EXPECT_EQ(v.angle, c.angle) << c.to.x << "," << c.to.y;
    EXPECT_FLOAT_EQ(v.length, std::sqrt(c.to.x * c.to.x + c.to.y * c.to.y));
    EXPECT_FLOAT_EQ(v.normal.x, -v.direction.y);
    EXPECT_FLOAT_EQ(v.normal.y, v.direction.x);
  }
  // A vertex on its successor: zero length and no direction, nothing undefined.
  OUTLINE_EDGE v;
  v.set_edge(POINT_2D{3, 3}, POINT_2D{3, 3});
  EXPECT_EQ(v.length, 0.0f);
  EXPECT_EQ(v.direction.x, 0.0f);
  EXPECT_EQ(v.direction.y, 0.0f);
  EXPECT_EQ(v.angle, 0);
}

TEST(OutlineRing, StandardSquareAndItsReverse) {
  TEST_RING square(box_points(0, 0, 2, 2));
  EXPECT_EQ(square->count(), 4u);
  EXPECT_TRUE(links_sound(square));
  EXPECT_EQ(reflex_count(square), 0u);
  EXPECT_FLOAT_EQ(outline_signed_area(square), 4.0f);
  EXPECT_TRUE(square->has_standard_winding());
  EXPECT_TRUE(square->is_consistent());
  EXPECT_FALSE(square->crosses_itself());
  // Offsets run out along the diagonals, length sqrt(2), away from the centre.
  const OUTLINE_EDGE* v = square;
  do {
    EXPECT_NEAR(std::hypot(v->offset.x, v->offset.y), std::sqrt(2.0f), 1e-5f);
    EXPECT_GT(v->offset.x * (v->position.x - 1.0f), 0.0f);
    EXPECT_GT(v->offset.y * (v->position.y - 1.0f), 0.0f);
    v = v->next;
  } while (v != square.ring);

  reverse_ring(square);
  EXPECT_TRUE(links_sound(square));
  EXPECT_FLOAT_EQ(outline_signed_area(square), -4.0f);
  EXPECT_EQ(reflex_count(square), 4u);
  EXPECT_FALSE(square->has_standard_winding());
  EXPECT_TRUE(square->is_consistent());
}

TEST(OutlineRing, ReflexBitMarksTheConcaveCornerOnly) {
  TEST_RING l_shape(l_shape_points());
  EXPECT_FLOAT_EQ(outline_signed_area(l_shape), 3.0f);
  EXPECT_EQ(reflex_count(l_shape), 1u);
  const OUTLINE_EDGE* corner = l_shape->next->next;
  EXPECT_EQ(corner->position.x, 1.0f);
  EXPECT_EQ(corner->position.y, 1.0f);
  EXPECT_TRUE(corner->flags & OUTLINE_EDGE_REFLEX);
  // The concave corner moves inward-diagonally when the outline grows.
  EXPECT_NEAR(corner->offset.x, 1.0f, 1e-5f);
  EXPECT_NEAR(corner->offset.y, 1.0f, 1e-5f);
}

TEST(OutlineRing, CrossesItselfFindsNonAdjacentCrossings) {
  struct CASE {
    POINT_ARRAY points;
    bool crosses;
  };
  const CASE cases[] = {
      {box_points(0, 0, 1, 1), false},
      {points_of({{0, 0}, {1, 1}, {1, 0}, {0, 1}}), true},                  // bow tie
      {points_of({{0, 0}, {1, 0}, {0, 1}}), false},                          // a triangle never does
      {points_of({{0, 0}, {4, 0}, {4, 2}, {2, 0}, {0, 2}}), true},          // vertex touching an edge
      {l_shape_points(), false},
  };
  for (const CASE& c : cases) {
    TEST_RING ring(c.points);
    EXPECT_EQ(ring->crosses_itself(), c.crosses) << c.points.count();
  }
}

TEST(OutlineRing, VertexLinkOperationsKeepRingsSound) {
  TEST_RING ring(box_points(0, 0, 1, 1));
  // insert_after a vertex; then remove it again, recomputing the previous edge.
  OUTLINE_EDGE* extra = HF_NEW(OUTLINE_EDGE, POINT_2D{0.5f, 1.0f}, POINT_2D{});
  extra->insert_after(ring.ring);
  EXPECT_EQ(ring->count(), 5u);
  EXPECT_TRUE(links_sound(ring));
  ring->update_ring();
  EXPECT_FLOAT_EQ(ring->length, 0.5f);
  const uint32_t blocks = memory_live_block_count();
  extra->remove(true);
  EXPECT_EQ(memory_live_block_count(), blocks - 1);
  EXPECT_EQ(ring->count(), 4u);
  EXPECT_TRUE(links_sound(ring));
  EXPECT_FLOAT_EQ(ring->length, 1.0f);  // edge toward its new next

  // assign leaves its old ring first and becomes a ring of one.
  OUTLINE_EDGE* second = ring->next;
  OUTLINE_EDGE lone;
  lone.flags = 4;
  lone.assign(*second);
  EXPECT_EQ(lone.next, &lone);
  EXPECT_EQ(lone.prev, &lone);
  EXPECT_EQ(lone.flags, 4u);  // other bits kept, mark cleared, reflex copied (clear here)
  EXPECT_EQ(lone.position.x, second->position.x);
  EXPECT_TRUE(links_sound(ring));
  lone.assign(lone);  // itself: nothing
  EXPECT_EQ(lone.next, &lone);

  OUTLINE_EDGE copy;
  copy.flags = OUTLINE_EDGE_MARK | OUTLINE_EDGE_REFLEX;
  copy.copy_values(*second);
  EXPECT_EQ(copy.flags, OUTLINE_EDGE_REFLEX);  // mark cleared, other bits left
  EXPECT_EQ(copy.next, nullptr);
  EXPECT_EQ(copy.angle, second->angle);

  // A detached vertex taken as a ring of one: inserting after it makes two.
  OUTLINE_EDGE a;
  OUTLINE_EDGE b;
  b.insert_after(&a);
  EXPECT_EQ(a.next, &b);
  EXPECT_EQ(a.prev, &b);
  EXPECT_EQ(b.next, &a);
  b.unlink();
  EXPECT_EQ(a.next, &a);
  EXPECT_EQ(b.next, nullptr);
  a.unlink();
}

TEST(OutlineRing, ChecksumFoldsMarkAndFields) {
  TEST_RING ring(box_points(0, 0, 1, 1));
  const OUTLINE_EDGE& v = *ring;
  uint32_t c = 0;
  c = sync_checksum_mix2(c, std::bit_cast<uint32_t>(v.position.x), std::bit_cast<uint32_t>(v.position.y));
  c = sync_checksum_mix2(c, std::bit_cast<uint32_t>(v.offset.x), std::bit_cast<uint32_t>(v.offset.y));
  c = sync_checksum_mix2(c, std::bit_cast<uint32_t>(v.direction.x), std::bit_cast<uint32_t>(v.direction.y));
  c = sync_checksum_mix2(c, std::bit_cast<uint32_t>(v.normal.x), std::bit_cast<uint32_t>(v.normal.y));
  c = sync_checksum_mix(c, std::bit_cast<uint32_t>(v.length));
  c = sync_checksum_mix_int16(c, v.angle);
  EXPECT_EQ(v.checksum(), c);
  ring->flags |= OUTLINE_EDGE_MARK;
  EXPECT_NE(v.checksum(), c);
}

TEST(OutlineRing, StorageFormsRoundTripAndFreeEverything) {
  const uint32_t blocks = memory_live_block_count();
  {
    const POINT_ARRAY l_points = l_shape_points();
    TEST_RING ring(l_points);
    TEST_RING copy(outline_ring_copy(ring->next));  // from another vertex: rotated order
    EXPECT_EQ(copy->count(), 6u);
    EXPECT_EQ(copy->position.x, 1.0f);
    EXPECT_EQ(copy->position.y, 2.0f);
    EXPECT_FLOAT_EQ(outline_signed_area(copy), 3.0f);

    POINT_ARRAY back;
    outline_to_points(ring, back);
    ASSERT_EQ(back.count(), l_points.count());
    for (uint32_t i = 0; i < back.count(); ++i) {
      EXPECT_EQ(back[i].x, l_points[i].x);
      EXPECT_EQ(back[i].y, l_points[i].y);
    }

    OUTLINE_ARRAY array;
    outline_array_from_points(l_points, array);
    EXPECT_EQ(array.size(), 6u);
    EXPECT_TRUE(links_sound(array.ring()));
    EXPECT_EQ(reflex_count(array.ring()), 1u);
    // Copying the array's own ring into it is safe: the copy is made first.
    outline_array_copy(array.ring()->next, array);
    EXPECT_EQ(array.size(), 6u);
    EXPECT_EQ(array.ring()->position.x, 1.0f);
    EXPECT_FLOAT_EQ(outline_signed_area(array.ring()), 3.0f);
    outline_array_from_points(POINT_ARRAY(), array);
    EXPECT_EQ(array.ring(), nullptr);
    EXPECT_EQ(outline_ring_from_points(POINT_ARRAY()), nullptr);
  }
  EXPECT_EQ(memory_live_block_count(), blocks);
}

TEST(OutlineRing, BufferFormsFromBoxAndQuad) {
  OUTLINE_BUFFER* buffer = HF_NEW(OUTLINE_BUFFER);
  AXIS_BOX_2D box;
  box.min_x = 1;
  box.max_y = 4;
  box.max_x = 3;
  box.min_y = 2;
  buffer->set_box(box);
  ASSERT_EQ(buffer->count(), 4u);
  const POINT_2D expected[4] = {{1, 4}, {3, 4}, {3, 2}, {1, 2}};
  const OUTLINE_EDGE* v = buffer->ring();
  for (const POINT_2D& p : expected) {
    EXPECT_EQ(v->position.x, p.x);
    EXPECT_EQ(v->position.y, p.y);
    v = v->next;
  }
  EXPECT_EQ(v, buffer->ring());
  EXPECT_FLOAT_EQ(outline_signed_area(buffer->ring()), 4.0f);  // standard orientation

  const QUAD_2D quad(POINT_2D{0, 1}, POINT_2D{1, 1}, POINT_2D{1, 0}, POINT_2D{0, 0});
  buffer->set_quad(quad);
  ASSERT_EQ(buffer->count(), 4u);
  v = buffer->ring();
  for (int32_t i = 0; i < 4; ++i, v = v->next) {
    EXPECT_EQ(v->position.x, quad.corner(i).x);
    EXPECT_EQ(v->position.y, quad.corner(i).y);
    EXPECT_EQ(v->length, 0.0f);  // edge data not computed
  }
  HF_DELETE(buffer);
}

TEST(OutlineRing, OffsetCopyMovesOutwardAndRemeasures) {
  OUTLINE_BUFFER* buffer = HF_NEW(OUTLINE_BUFFER);
  TEST_RING square(box_points(0, 0, 2, 2));
  buffer->offset_copy(square, 0.0f);
  ASSERT_EQ(buffer->count(), 4u);
  const OUTLINE_EDGE* s = square;
  for (uint32_t i = 0; i < 4; ++i, s = s->next) {
    EXPECT_EQ(buffer->at(i).position.x, s->position.x);
    EXPECT_EQ(buffer->at(i).position.y, s->position.y);
  }
  buffer->offset_copy(square, 1.0f);
  EXPECT_NEAR(buffer->at(0).position.x, -1.0f, 1e-5f);
  EXPECT_NEAR(buffer->at(0).position.y, 3.0f, 1e-5f);
  EXPECT_NEAR(outline_signed_area(buffer->ring()), 16.0f, 1e-4f);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_NEAR(buffer->at(i).length, 4.0f, 1e-5f);
  EXPECT_TRUE(buffer->ring()->is_consistent());
  // The buffer's own ring offset again (read through a copy first).
  buffer->offset_copy(buffer->ring()->next, 1.0f);
  ASSERT_EQ(buffer->count(), 4u);
  EXPECT_NEAR(outline_signed_area(buffer->ring()), 36.0f, 1e-3f);
  EXPECT_NEAR(buffer->at(0).position.x, 4.0f, 1e-4f);  // started from the second vertex, (3, 3)

  // 1600 vertices: the first 1500 are kept and closed into a ring.
  POINT_ARRAY many;
  for (uint32_t i = 0; i < 1600; ++i) {
    const double a = -2.0 * 3.14159265358979 * i / 1600.0;
    many.append(POINT_2D{static_cast<float>(100.0 * std::cos(a)), static_cast<float>(100.0 * std::sin(a))});
  }
  TEST_RING circle(many);
  buffer->offset_copy(circle, 2.0f);
  ASSERT_EQ(buffer->count(), 1500u);
  EXPECT_EQ(buffer->at(1499).next, &buffer->at(0));
  EXPECT_EQ(buffer->at(0).prev, &buffer->at(1499));
  EXPECT_EQ(buffer->ring()->count(), 1500u);
  EXPECT_NEAR(std::hypot(buffer->at(10).position.x, buffer->at(10).position.y), 102.0f, 1e-2f);

  // Emptied by a later, smaller ring: elements past the count are detached.
  buffer->offset_copy(square, 0.0f);
  EXPECT_EQ(buffer->count(), 4u);
  EXPECT_EQ(buffer->at(4).next, nullptr);
  EXPECT_EQ(buffer->at(1499).next, nullptr);
  HF_DELETE(buffer);
}

TEST(OutlineRing, OffsetPointCases) {
  EXPECT_EQ(outline_offset_point(nullptr, nullptr, 1.0f).x, 0.0f);
  OUTLINE_EDGE a;
  a.set_edge(POINT_2D{0, 0}, POINT_2D{1, 0});
  // No previous vertex: along the own normal.
  POINT_2D p = outline_offset_point(nullptr, &a, 2.0f);
  EXPECT_FLOAT_EQ(p.x, 0.0f);
  EXPECT_FLOAT_EQ(p.y, 2.0f);
  // An exact reversal: the normals cancel; the own normal is used, never NaN.
  OUTLINE_EDGE prev;
  prev.set_edge(POINT_2D{-1, 0}, POINT_2D{0, 0});
  OUTLINE_EDGE back;
  back.set_edge(POINT_2D{0, 0}, POINT_2D{-1, 0});
  p = outline_offset_point(&prev, &back, 1.0f);
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  EXPECT_FLOAT_EQ(p.y, back.normal.y);
  // Nearly straight: along the mean normal.
  OUTLINE_EDGE straight;
  straight.set_edge(POINT_2D{0, 0}, POINT_2D{1, 0});
  p = outline_offset_point(&prev, &straight, 1.0f);
  EXPECT_FLOAT_EQ(p.x, 0.0f);
  EXPECT_FLOAT_EQ(p.y, 1.0f);
}

TEST(OutlineRing, SimplifyDropsShortEdges) {
  // Below every edge: an equal ring in a fresh array.
  TEST_RING l_shape(l_shape_points());
  OUTLINE_ARRAY out;
  outline_simplify(l_shape, 0.5f, out);
  ASSERT_NE(out.ring(), nullptr);
  EXPECT_EQ(out.size(), 6u);
  const OUTLINE_EDGE* a = l_shape;
  const OUTLINE_EDGE* b = out.ring();
  for (uint32_t i = 0; i < 6; ++i, a = a->next, b = b->next) {
    EXPECT_EQ(a->position.x, b->position.x);
    EXPECT_EQ(a->position.y, b->position.y);
    EXPECT_EQ(a->angle, b->angle);
  }

  // A square with a tiny step on its top edge loses the step.
  TEST_RING stepped(points_of({{0, 10}, {5, 10}, {5, 10.05f}, {10, 10.05f}, {10, 0}, {0, 0}}));
  outline_simplify(stepped, 0.1f, out);
  EXPECT_EQ(out.size(), 5u);
  EXPECT_TRUE(out.ring()->is_consistent());
  EXPECT_NEAR(outline_signed_area(out.ring()), 100.0f, 1.0f);

  // Its own ring can be simplified into itself.
  outline_simplify(out.ring(), 0.1f, out);
  EXPECT_EQ(out.size(), 5u);

  // Never below three vertices, even when every edge is short.
  TEST_RING tiny(points_of({{0, 0.01f}, {0.01f, 0.01f}, {0.01f, 0}, {0, 0}}));
  outline_simplify(tiny, 1.0f, out);
  EXPECT_EQ(out.size(), 3u);
  EXPECT_TRUE(links_sound(out.ring()));
  outline_simplify(nullptr, 1.0f, out);
  EXPECT_EQ(out.ring(), nullptr);
}
