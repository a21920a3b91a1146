#include <gtest/gtest.h>

#include <cmath>

#include "game/campaign/settlement/point_outline.h"
#include "game/campaign/settlement/settlement_plan_elements.h"
#include "game/campaign/settlement/wall_feature_templates.h"
#include "game/db/units/settlement_plan.h"

namespace {

// A stand-in element whose primary answer the test sets.
class FIXED_ELEMENT : public SETTLEMENT_PLAN_ELEMENT {
 public:
  explicit FIXED_ELEMENT(bool primary) : primary(primary) {}
  bool is_primary() const override { return primary; }
  bool primary;
};

}  // namespace

TEST(WallPieces, NamesLinkingAndJoins) {
  const struct {
    const char* name;
    int32_t kind;
    int32_t linking;
  } cases[] = {
      {"straight", 0, 0},           {"internal_corner_link", 1, 1},       {"external_corner_link", 2, 1},
      {"straight_link", 3, 1},      {"diagonal_link", 4, 1},              {"internal_left_link", 5, 1},
      {"internal_right_link", 6, 1}, {"external_left_link", 7, 1},        {"external_right_link", 8, 1},
      {"gateway", 9, 1},            {"tower_straight", 10, 0},            {"tower_internal_corner_link", 11, 1},
      {"tower_external_corner_link", 12, 1}, {"Straight", 13, -1},       {"moat", 13, -1},
  };
  const WALL_PIECE_TEMPLATES& templates = wall_piece_templates();
  for (const auto& c : cases) {
    EXPECT_EQ(wall_piece_kind_from_name(c.name), c.kind) << c.name;
    if (c.linking >= 0) {
      EXPECT_EQ(templates.linking[c.kind], c.linking) << c.name;
    }
  }
  // Every piece starts 2 (set 0) or 12 (set 1) to the left of its origin,
  // and a piece's end lies the same distance from the wall's centre line, so
  // any two pieces joined on the centre line join in both sets.
  for (int32_t set = 0; set < 2; ++set) {
    const float e = set == 0 ? 2.0f : 12.0f;
    for (int32_t kind = 0; kind < WALL_PIECE_KIND_COUNT; ++kind) {
      const WALL_PIECE_TEMPLATE& t = templates.sets[set][kind];
      EXPECT_EQ(t.kind, kind);
      EXPECT_EQ(t.points[0][0], 0.0f);
      EXPECT_EQ(t.points[0][1], e);
    }
    const WALL_PIECE_TEMPLATE& corner = templates.sets[set][WALL_PIECE_EXTERNAL_CORNER_LINK];
    EXPECT_FLOAT_EQ(corner.points[2][0], 16.0f + e);
    EXPECT_FLOAT_EQ(corner.points[2][1], -16.0f);
    const WALL_PIECE_TEMPLATE& eighth = templates.sets[set][WALL_PIECE_EXTERNAL_LEFT_LINK];
    const float half = 45.2548f * 0.5f;
    const float r = std::sqrt(0.5f);
    EXPECT_NEAR(eighth.points[2][0], half * r + e * r, 1e-4f);
    EXPECT_NEAR(eighth.points[2][1], -half * r + e * r, 1e-4f);
  }
}

TEST(SettlementPlanElements, ChoicesAndPrimary) {
  FIXED_ELEMENT yes(true);
  FIXED_ELEMENT no(false);
  const SETTLEMENT_PLAN_ELEMENT* sevens[7] = {&yes, nullptr, nullptr, &no, nullptr, nullptr, nullptr};
  SETTLEMENT_PLAN_CULTURE_CHOICE culture;
  culture.set(&yes, sevens);
  EXPECT_EQ(culture.choose(1), &yes) << "a culture without its own takes the default";
  EXPECT_EQ(culture.choose(3), &no);
  EXPECT_FALSE(culture.is_primary());
  sevens[3] = nullptr;
  culture.set(&yes, sevens);
  EXPECT_TRUE(culture.is_primary());
  culture.set(nullptr, sevens);
  EXPECT_FALSE(culture.is_primary()) << "no default";

  const SETTLEMENT_PLAN_VARIANT_ENTRY entries[2] = {{1, 4, &yes}, {2, 0, &no}};
  SETTLEMENT_PLAN_VARIANT_CHOICE climate;
  climate.set(&yes, entries, 2);
  EXPECT_EQ(climate.choose(1, 0), &yes);
  EXPECT_EQ(climate.choose(1, 2), &yes) << "season 4 matches both";
  EXPECT_EQ(climate.choose(2, 0), &no);
  EXPECT_EQ(climate.choose(2, 2), &yes) << "no entry fits: the default";
  EXPECT_FALSE(climate.is_primary());

  SETTLEMENT_PLAN_GROUP group;
  EXPECT_FALSE(group.is_primary());
  const SETTLEMENT_PLAN_ELEMENT* children[2] = {&no, &yes};
  const SETTLEMENT_PLAN_TRANSFORM transforms[2] = {{1, 2, 3, 0.5f}, {}};
  group.set_children(2, children, transforms);
  EXPECT_TRUE(group.is_primary());
  EXPECT_EQ(group.child_transform(0).z, 3.0f);
}

TEST(SettlementPlanElements, GuardKeyAndSet) {
  SETTLEMENT_PLAN_GUARD guard;
  EXPECT_EQ(guard.status, 15);
  for (int32_t i = 0; i < 6; ++i) EXPECT_TRUE(guard.add_building(nullptr, i, i == 2));
  EXPECT_FALSE(guard.add_building(nullptr, 0, false)) << "a seventh guard";
  EXPECT_EQ(guard.count, 6);
  EXPECT_EQ(guard.exact[2], 1);
  guard.add_culture(3);
  EXPECT_EQ(guard.cultures, 8u);
  guard.reset();
  EXPECT_EQ(guard.count, 0);
  EXPECT_EQ(guard.cultures, 0u);

  const struct {
    SETTLEMENT_PLAN_KEY key;
    SETTLEMENT_PLAN_KEY wanted;
    int32_t score;
  } scores[] = {
      {{2, 2}, {0, 1}, 2}, {{0, 2}, {0, 1}, 2}, {{0, 2}, {1, 1}, 0}, {{1, 0}, {1, 1}, 0}, {{1, 1}, {1, 1}, 2},
      {{0, 2}, {2, 2}, 0},
  };
  for (const auto& c : scores) EXPECT_EQ(c.key.score(c.wanted), c.score) << c.key.climate << c.key.terrain;

  SETTLEMENT_PLAN_SET set;
  EXPECT_EQ(set.plan_list(0), nullptr);
  const PLAN_LEVELS own_levels;
  const PLAN_LEVELS default_levels;
  const PLAN_LEVELS* own = &own_levels;
  const PLAN_LEVELS* fallback = &default_levels;
  set.lists[2] = own;
  set.lists[7] = fallback;
  EXPECT_EQ(set.plan_list(2), own);
  EXPECT_EQ(set.plan_list(0), fallback);
}

TEST(SettlementPlanElements, TransformsAndOutlines) {
  SETTLEMENT_PLAN_TRANSFORM quarter;
  quarter.x = 10.0f;
  quarter.z = 20.0f;
  quarter.angle = 1.5707964f;
  float x = 1.0f;
  float z = 0.0f;
  quarter.to_world(x, z);
  EXPECT_NEAR(x, 10.0f, 1e-5f);
  EXPECT_NEAR(z, 19.0f, 1e-5f);
  quarter.to_local(x, z);
  EXPECT_NEAR(x, 1.0f, 1e-5f);
  EXPECT_NEAR(z, 0.0f, 1e-5f);
  SETTLEMENT_PLAN_TRANSFORM turned;
  turned.set_rotated(quarter, 2);
  EXPECT_EQ(turned.x, 10.0f);
  EXPECT_FLOAT_EQ(turned.angle, 3.1415927f);
  turned.set_rotated(quarter, 5);
  EXPECT_EQ(turned.angle, 0.0f);

  const OUTLINE_POINT clockwise[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  POINT_OUTLINE ring;
  ring.set_points(clockwise, 4);
  EXPECT_EQ(ring.point_count(), 4);
  EXPECT_TRUE(ring.is_clockwise());
  const OUTLINE_POINT anticlockwise[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  ring.set_points(anticlockwise, 4);
  EXPECT_FALSE(ring.is_clockwise());
}
