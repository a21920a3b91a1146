#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/battle/projectile/projectile_source.h"
#include "game/battle/unit/unit.h"
#include "game/db/campaign/projectile_db.h"
#include "game/db/campaign/tests/db_test_support.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/random_generator.h"

namespace {

constexpr float DEGREE = 0.017453292f;

PROJECTILE_TYPE arrow(float min_degrees, float max_degrees) {
  PROJECTILE_TYPE type;
  type.velocity = 60.0f;
  type.radius = 0.1f;
  type.min_angle = min_degrees * DEGREE;
  type.max_angle = max_degrees * DEGREE;
  type.derive_values();
  return type;
}

TEST(ProjectileAim, SolvesWithinRangeAndAngleLimits) {
  SINE_TABLE_GUARD sine;
  // v = 60 over 100 m of level ground: discriminant 11997639, low tangent
  // 0.13888 (7.9 degrees), high tangent 7.2006 (82.1 degrees).
  struct CASE {
    bool prefer_high;
    float min_degrees, max_degrees;
    float to[3];
    bool solved;
    float tangent;  // vertical over horizontal speed when solved
  } cases[] = {
      {false, -45, 80, {100, 0, 0}, true, 0.13888f},
      {true, -45, 80, {100, 0, 0}, false, 0},    // the high solution fails 80 degrees
      {true, -45, 85, {100, 0, 0}, true, 7.2006f},
      {false, 10, 85, {100, 0, 0}, true, 7.2006f},  // low one below the minimum: high taken
      {false, 10, 80, {100, 0, 0}, false, 0},
      {false, -45, 5, {100, 0, 0}, false, 0},    // maximum below the low solution
      {true, -45, 5, {100, 0, 0}, false, 0},
      {false, -45, 80, {0, 0, 400}, false, 0},   // out of reach: v^4 < d^2 g^2
      {false, -45, 80, {0, 30, 0}, false, 0},    // straight above
      {false, -45, 80, {60, 0, 80}, true, 0.13888f},  // the same distance off the axes
  };
  const float from[3] = {0, 0, 0};
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << c.prefer_high << " " << c.min_degrees << " " << c.max_degrees << " "
                                    << c.to[0] << "," << c.to[1] << "," << c.to[2]);
    const PROJECTILE_TYPE type = arrow(c.min_degrees, c.max_degrees);
    float velocity[3] = {9, 9, 9};
    float distance = 9.0f, time = 9.0f;
    EXPECT_EQ(c.solved, type.solve_aim(c.prefer_high, from, c.to, velocity, distance, time));
    if (!c.solved) {
      EXPECT_EQ(velocity[0], 0.0f);
      EXPECT_EQ(velocity[1], 0.0f);
      EXPECT_EQ(velocity[2], 0.0f);
      EXPECT_EQ(distance, 0.0f);
      EXPECT_EQ(time, 0.0f);
      continue;
    }
    const float horizontal = std::sqrt(velocity[0] * velocity[0] + velocity[2] * velocity[2]);
    // The sine table holds an entry every 4 angle units: the tangent is
    // found to within one entry's step times its derivative, 1 + tan^2.
    const float table_step = 4.0f * 6.2831853f / 65536.0f;
    EXPECT_NEAR(velocity[1] / horizontal, c.tangent, table_step * (1.0f + c.tangent * c.tangent) * 1.1f);
    EXPECT_NEAR(std::sqrt(horizontal * horizontal + velocity[1] * velocity[1]), 60.0f, 0.01f);
    EXPECT_NEAR(velocity[0] * c.to[2], velocity[2] * c.to[0], 0.01f);  // straight at the target
    EXPECT_FLOAT_EQ(distance, 100.0f);
    EXPECT_NEAR(time, 100.0f / horizontal, 1e-4f);
  }
}

TEST(ProjectileAim, SegmentCounts) {
  struct CASE {
    float time;
    int32_t segments;
  } cases[] = {{0.5f, 3}, {0.2f, 1}, {0.0f, 1}, {0.21f, 2}, {1.0f, 5}, {1e30f, SHOT_MAX_SEGMENTS}};
  for (const CASE& c : cases) EXPECT_EQ(shot_segment_count(c.time), c.segments) << c.time;
}

// A battle with a grid of boxes; the shooter stands at the origin and aims at
// a target 100 m along x on level ground.
class ShotCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    battle = std::make_unique<BATTLE>();
    set_battle(battle.get());
    shooter.kind = BATTLE_GRID_SOLDIER;
    shooter.unit = &own_unit;
    shooter.alliance = 0x08;  // alliance 0 in the low three bits
  }
  void TearDown() override { set_battle(nullptr); }

  // A box 1 m square around x along the flight, height 0 .. top.
  BATTLE_GRID_OBJECT& box(int32_t kind, float x, uint8_t alliance, const UNIT* unit, float top = 1.8f) {
    objects.push_back(std::make_unique<BATTLE_GRID_OBJECT>());
    BATTLE_GRID_OBJECT& object = *objects.back();
    object.kind = kind;
    object.box_min[0] = x - 0.5f;
    object.box_max[0] = x + 0.5f;
    object.box_max[1] = top;
    object.box_min[2] = -0.5f;
    object.box_max[2] = 0.5f;
    object.alliance = alliance;
    object.unit = unit;
    battle->grid.place_object(&object);
    return object;
  }

  bool shoot(uint32_t pass, uint32_t block, const float to[3] = TARGET, float ground_tolerance = 5.0f,
             PROJECTILE_SOURCE source = {}) {
    if (!source.object) source = {PROJECTILE_SOURCE_SOLDIER, &shooter};
    const float from[3] = {0, 0, 0};
    float distance = 0.0f, time = 0.0f;
    return type.check_shot(false, from, source, to, &own_unit, 0.0f, 0, pass, block, ground_tolerance, 5.0f,
                           velocity, distance, time);
  }

  static constexpr float TARGET[3] = {100, 0, 0};
  SINE_TABLE_GUARD sine;
  std::unique_ptr<BATTLE> battle;
  PROJECTILE_TYPE type = arrow(-45, 80);
  UNIT own_unit, other_unit, enemy_unit;
  BATTLE_GRID_OBJECT shooter;
  std::vector<std::unique_ptr<BATTLE_GRID_OBJECT>> objects;
  float velocity[3] = {};
};

constexpr uint32_t ALL = 0x1FF;

TEST_F(ShotCheck, ClearOverAnEmptyFieldAndNoSolutionIsFalse) {
  EXPECT_TRUE(shoot(0, ALL));
  const float far_target[3] = {400, 0, 0};
  EXPECT_FALSE(shoot(ALL, 0, far_target));
}

TEST_F(ShotCheck, CategoriesAgainstPassAndBlockMasks) {
  BATTLE_GRID_OBJECT owner_own, owner_enemy;
  owner_own.kind = BATTLE_GRID_BUILDING;
  owner_enemy.kind = BATTLE_GRID_BUILDING;
  owner_enemy.alliance = 1;
  struct CASE {
    const char* what;
    int32_t kind;
    uint8_t alliance;
    const UNIT* unit;
    const BATTLE_GRID_OBJECT* owner;
    uint32_t category;  // 0: never judged
  } cases[] = {
      {"enemy soldier", BATTLE_GRID_SOLDIER, 0x09, &enemy_unit, nullptr, SHOT_ENEMY_SOLDIER},
      {"friendly soldier", BATTLE_GRID_SOLDIER, 0xF0, &other_unit, nullptr, SHOT_FRIENDLY_SOLDIER},
      {"own unit soldier", BATTLE_GRID_SOLDIER, 0, &own_unit, nullptr, SHOT_FIRST_OWN_UNIT_SOLDIER},
      {"enemy body", BATTLE_GRID_BODY, 2, &enemy_unit, nullptr, SHOT_ENEMY_SOLDIER},
      {"friendly body", BATTLE_GRID_BODY, 0, &other_unit, nullptr, SHOT_FRIENDLY_SOLDIER},
      {"own building", BATTLE_GRID_BUILDING, 0, nullptr, nullptr, SHOT_OWN_BUILDING},
      {"enemy building", BATTLE_GRID_BUILDING, 1, nullptr, nullptr, SHOT_ENEMY_BUILDING},
      {"owned by own side", BATTLE_GRID_OWNED, 1, nullptr, &owner_own, SHOT_OWN_BUILDING},
      {"owned by enemy", BATTLE_GRID_OWNED, 0, nullptr, &owner_enemy, SHOT_ENEMY_BUILDING},
      {"owned by nobody", BATTLE_GRID_OWNED, 0, nullptr, nullptr, 0},
      {"own engine", BATTLE_GRID_SIEGE_ENGINE, 0, &other_unit, nullptr, SHOT_OWN_SIEGE_ENGINE},
      {"enemy engine", BATTLE_GRID_SIEGE_ENGINE, 1, &enemy_unit, nullptr, SHOT_ENEMY_SIEGE_ENGINE},
      {"engine of the shooter's unit", BATTLE_GRID_SIEGE_ENGINE, 1, &own_unit, nullptr, 0},
      {"other kind", 7, 1, &enemy_unit, nullptr, 0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    battle->grid.place_object(nullptr);
    BATTLE_GRID_OBJECT& object = box(c.kind, 10.0f, c.alliance, c.unit);
    object.owner = c.owner;
    EXPECT_EQ(shoot(0, ALL), c.category == 0);
    EXPECT_EQ(shoot(0, ALL & ~c.category), true);
    if (c.category) {
      EXPECT_TRUE(shoot(c.category, ALL));
    }
  }
}

TEST_F(ShotCheck, TheFirstHitDecidesAndLaterOnesAreBeyondTheHorizon) {
  box(BATTLE_GRID_SOLDIER, 10.0f, 0, &other_unit);   // friendly, passes
  box(BATTLE_GRID_SOLDIER, 11.0f, 1, &enemy_unit);   // same segment, later: not judged
  EXPECT_TRUE(shoot(SHOT_FRIENDLY_SOLDIER, SHOT_ENEMY_SOLDIER));
  EXPECT_FALSE(shoot(0, SHOT_FRIENDLY_SOLDIER | SHOT_ENEMY_SOLDIER));
  EXPECT_FALSE(shoot(0, SHOT_ENEMY_SOLDIER));  // the friendly one is ignored, the enemy blocks
}

TEST_F(ShotCheck, OwnUnitSoldiersFirstAndLater) {
  struct CASE {
    int32_t soldiers;
    uint32_t block;
    bool clear;
  } cases[] = {
      {1, SHOT_FIRST_OWN_UNIT_SOLDIER, false},
      {1, SHOT_OWN_UNIT_SOLDIER, true},
      {2, SHOT_OWN_UNIT_SOLDIER, false},
      {2, SHOT_FRIENDLY_SOLDIER, true},
  };
  for (const CASE& c : cases) {
    battle->grid.place_object(nullptr);
    for (int32_t i = 0; i < c.soldiers; ++i) box(BATTLE_GRID_SOLDIER, 8.0f + static_cast<float>(i), 0, &own_unit);
    EXPECT_EQ(shoot(0, c.block), c.clear) << c.soldiers << " " << c.block;
  }
}

TEST_F(ShotCheck, TheShooterAndWhatCarriesItNeverBlock) {
  shooter.box_min[0] = 9.5f;  // the shooter's own box lies on the path
  shooter.box_max[0] = 10.5f;
  shooter.box_max[1] = 1.8f;
  battle->grid.place_object(&shooter);
  EXPECT_TRUE(shoot(0, ALL));
  BATTLE_GRID_OBJECT& chariot = box(BATTLE_GRID_BODY, 12.0f, 1, &enemy_unit);
  chariot.crew.push_back(&shooter);
  EXPECT_TRUE(shoot(0, ALL));
  chariot.crew.clear();
  chariot.riders.push_back(&shooter);
  EXPECT_TRUE(shoot(0, ALL));
  chariot.riders.clear();
  EXPECT_FALSE(shoot(0, SHOT_ENEMY_SOLDIER));

  battle->grid.place_object(nullptr);
  BATTLE_GRID_OBJECT& tower = box(BATTLE_GRID_BUILDING, 5.0f, 0, nullptr, 10.0f);
  EXPECT_FALSE(shoot(0, SHOT_OWN_BUILDING));
  EXPECT_TRUE(shoot(0, ALL, TARGET, 5.0f, {PROJECTILE_SOURCE_BUILDING, &tower}));
  BATTLE_GRID_OBJECT& engine = box(BATTLE_GRID_SIEGE_ENGINE, 20.0f, 0, &other_unit, 10.0f);
  EXPECT_TRUE(shoot(0, SHOT_OWN_SIEGE_ENGINE, TARGET, 5.0f, {PROJECTILE_SOURCE_SIEGE_ENGINE, &engine}));
}

TEST_F(ShotCheck, ObjectsNearTheTargetEndTheWalkUndecided) {
  box(BATTLE_GRID_SOLDIER, 97.0f, 1, &enemy_unit);
  EXPECT_TRUE(shoot(0, ALL));
  box(BATTLE_GRID_SOLDIER, 10.0f, 1, &enemy_unit);
  EXPECT_FALSE(shoot(0, ALL));
}

TEST_F(ShotCheck, GroundStrikes) {
  // Level ground: the flight ends at the target's height, never further off than the tolerance.
  EXPECT_TRUE(shoot(0, SHOT_GROUND, TARGET, 5.0f));
  // A high throw at a target 20 m down a pit meets the level ground just
  // before it, more than 20 m from the target and less than 50.
  type = arrow(30, 85);
  const float pit[3] = {100, -20, 0};
  struct CASE {
    uint32_t pass, block;
    float tolerance;
    bool clear;
  } cases[] = {
      {0, SHOT_GROUND, 5.0f, false},
      {0, SHOT_GROUND, 50.0f, true},
      {SHOT_GROUND, SHOT_GROUND, 5.0f, true},
      {0, ALL & ~SHOT_GROUND, 5.0f, true},
  };
  for (const CASE& c : cases) EXPECT_EQ(shoot(c.pass, c.block, pit, c.tolerance), c.clear) << c.tolerance;
  // A wall struck before the ground decides: the strike behind it is beyond the horizon.
  box(BATTLE_GRID_BUILDING, 95.0f, 1, nullptr, 40.0f);
  EXPECT_TRUE(shoot(SHOT_ENEMY_BUILDING, SHOT_GROUND, pit, 5.0f));
  EXPECT_FALSE(shoot(0, SHOT_ENEMY_BUILDING, pit, 50.0f));
}

TEST_F(ShotCheck, AClearShotIsFiredWithItsVelocity) {
  const float from[3] = {0, 0, 0};
  const PROJECTILE_SOURCE source{PROJECTILE_SOURCE_SOLDIER, &shooter};
  float distance = 0.0f, time = 0.0f;
  ASSERT_TRUE(type.check_shot(false, from, source, TARGET, &own_unit, 0.0f, 0, 0, ALL, 5.0f, 5.0f, velocity,
                              distance, time));
  battle->projectiles.fire(&type, source, from, velocity);
  ASSERT_EQ(battle->projectiles.launches.size(), 1u);
  const PROJECTILE_LAUNCH& launch = battle->projectiles.launches[0];
  EXPECT_EQ(launch.type, &type);
  EXPECT_EQ(launch.source.object, &shooter);
  EXPECT_EQ(launch.source.unit(), &own_unit);
  EXPECT_FLOAT_EQ(launch.velocity[1], velocity[1]);
}

TEST(ProjectileAim, ScatterDrawsTheUnitThenTheDirection) {
  PROJECTILE_DB& db = projectile_db();
  SCRIPT_READER empty(UNISTRING("none.txt"), "", 0);
  ASSERT_TRUE(db.read_all(empty));  // fills the scatter directions
  PROJECTILE_TYPE type;
  type.accuracy_vs_units = 0.5f;
  type.accuracy_vs_buildings = 0.25f;
  for (bool buildings : {false, true}) {
    RANDOM_GENERATOR generator, copy;
    generator.seed(77);
    copy.seed(77);
    float out[3];
    EXPECT_EQ(type.scatter(out, 2.0f, 3.0f, generator, buildings), out);
    const float unit = copy.next_unit();
    const float* direction = db.random_direction(copy);
    const float length = (buildings ? 0.25f : 0.5f) * unit * 3.0f * 2.0f;
    for (int axis = 0; axis < 3; ++axis) EXPECT_FLOAT_EQ(out[axis], direction[axis] * length);
  }
  db.clear();
}

}  // namespace
