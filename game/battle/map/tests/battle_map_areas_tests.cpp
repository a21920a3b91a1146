#include <gtest/gtest.h>

#include <memory>

#include "game/battle/map/battle_map_areas.h"

namespace {

// A square ring from pool vertices, standard winding.
OUTLINE_EDGE* square_ring(BATTLE_MAP_AREAS& areas, float lo, float hi) {
  const POINT_2D corners[4] = {{lo, hi}, {hi, hi}, {hi, lo}, {lo, lo}};
  OUTLINE_EDGE* first = nullptr;
  OUTLINE_EDGE* previous = nullptr;
  for (const POINT_2D& corner : corners) {
    const int32_t index = areas.new_outline_vertex();
    EXPECT_GE(index, 0);
    OUTLINE_EDGE* vertex = &areas.vertices[index];
    if (previous) {
      vertex->construct_after(corner, corner, previous);
    } else {
      vertex->position = corner;
      first = vertex;
    }
    previous = vertex;
  }
  first->update_ring();
  return first;
}

}  // namespace

TEST(BattleMapAreas, TablesAnswerMinusOneWhenFull) {
  auto areas = std::make_unique<BATTLE_MAP_AREAS>();
  EXPECT_EQ(battle_map_areas(), areas.get());
  for (int32_t i = 0; i < BATTLE_MAP_MAX_AREAS; ++i) EXPECT_EQ(areas->add_area(), i);
  EXPECT_EQ(areas->add_area(), -1);
  for (int32_t i = 0; i < BATTLE_MAP_MAX_OUTLINE_VERTICES; ++i) ASSERT_EQ(areas->new_outline_vertex(), i);
  EXPECT_EQ(areas->new_outline_vertex(), -1);
  for (int32_t i = 0; i < BATTLE_MAP_MAX_PASSAGES; ++i) ASSERT_EQ(areas->add_passage(2, {}, {}, 1.0f), i);
  EXPECT_EQ(areas->add_passage(2, {}, {}, 1.0f), -1);

  areas->open();
  areas->close();  // a battle's close empties them for the next one
  EXPECT_EQ(areas->opened, 0);
  EXPECT_EQ(areas->add_area(), 0);
  EXPECT_EQ(areas->new_outline_vertex(), 0);
  EXPECT_EQ(areas->vertices[0].count(), 1u);
  areas.reset();
  EXPECT_EQ(battle_map_areas(), nullptr);
}

TEST(BattleMapAreas, LinkedAfterTheCurrentAreaAndPassagesFindTheirAreas) {
  auto areas = std::make_unique<BATTLE_MAP_AREAS>();
  const int32_t a = areas->add_area();
  const int32_t b = areas->add_area();
  const int32_t c = areas->add_area();
  areas->areas[a].outline = square_ring(*areas, 0.0f, 100.0f);
  areas->areas[b].outline = square_ring(*areas, 200.0f, 300.0f);
  areas->link_area(a);
  areas->link_area(c);
  areas->link_area(b);   // after c, the current one
  areas->link_area(99);  // not an area: ignored
  EXPECT_EQ(areas->first_area, a);
  EXPECT_EQ(areas->areas[a].next, c);
  EXPECT_EQ(areas->areas[c].next, b);
  EXPECT_EQ(areas->areas[b].next, -1);
  EXPECT_EQ(areas->current_area, b);

  const int32_t passage = areas->add_passage(2, {50.0f, 50.0f}, {250.0f, 250.0f}, 20.0f);
  ASSERT_EQ(passage, 0);
  EXPECT_EQ(areas->passages[0].from_area, a);
  EXPECT_EQ(areas->passages[0].to_area, b);
  EXPECT_EQ(areas->passages[0].kind, 2);
  EXPECT_FLOAT_EQ(areas->passages[0].width, 20.0f);
  areas->add_passage(2, {150.0f, 150.0f}, {50.0f, 50.0f}, 20.0f);
  EXPECT_EQ(areas->passages[1].from_area, -1);
  EXPECT_EQ(areas->passages[1].to_area, a);
}
