#include <cmath>
#include <cstdint>

#include "game/battle/core/battle.h"
#include "game/battle/map/battle_map.h"
#include "game/battle/projectile/projectile_source.h"
#include "game/db/campaign/projectile_db.h"
#include "zi_dudi/core/random_generator.h"
#include "zi_dudi/maths/maths_trig.h"

namespace {

constexpr float GRAVITY_SQUARED = 96.2361f;
constexpr float ONE_OVER_GRAVITY = -0.10193680f;
constexpr float HALF_GRAVITY = -4.905f;
constexpr float GRAVITY_STEP = 9.81f;  // each segment's vertical step shrinks by this x dt^2
constexpr float ANGLE_SCALE = 10430.378f;
constexpr float SEGMENT_SECONDS = 0.2f;
constexpr float HEIGHT_MARGIN = 0.15f;
constexpr float HORIZON_MARGIN = 10.0f;
constexpr float FIELD_LIMIT = 995.0f;

float clamp_field(float value) { return value < -FIELD_LIMIT ? -FIELD_LIMIT : (value > FIELD_LIMIT ? FIELD_LIMIT : value); }

float squared_distance(const float a[3], const float b[3]) {
  const float dx = a[0] - b[0];
  const float dy = a[1] - b[1];
  const float dz = a[2] - b[2];
  return dx * dx + dy * dy + dz * dz;
}

// The record of one shot check, handed to the grid as its visitor.
class SHOT_CHECK : public BATTLE_GRID_VISITOR {
 public:
  const PROJECTILE_TYPE* type = nullptr;
  PROJECTILE_SOURCE shooter;
  int32_t shooter_alliance = 0;
  float flight_time = 0.0f;
  float target[3] = {};
  const UNIT* shooter_unit = nullptr;
  uint8_t clear = 1;
  float horizon = 0.0f;
  float segment_start = 0.0f;
  float segment_end = 0.0f;
  uint32_t pass_mask = 0;
  uint32_t block_mask = 0;
  float near_squared = 0.0f;
  float ground_squared = 0.0f;
  uint8_t own_unit_met = 0;

  bool object(const BATTLE_GRID_OBJECT& object, float fraction, const float point[3]) override {
    return check_object(object, hit_time(fraction), point);
  }
  bool ground(float fraction, const float point[3]) override { return check_ground(hit_time(fraction), point); }

 private:
  float hit_time(float fraction) const { return segment_start + (segment_end - segment_start) * fraction; }

  // 2 for another unit of the shooter's alliance; the shooter's own unit
  // gives 128 the first time and 256 afterwards.
  uint32_t friendly_soldier(const UNIT* unit) {
    if (unit != shooter_unit) return SHOT_FRIENDLY_SOLDIER;
    if (own_unit_met) return SHOT_OWN_UNIT_SOLDIER;
    own_unit_met = 1;
    return SHOT_FIRST_OWN_UNIT_SOLDIER;
  }

  static bool carries(const std::vector<const BATTLE_GRID_OBJECT*>& list, const BATTLE_GRID_OBJECT* soldier) {
    for (const BATTLE_GRID_OBJECT* entry : list) {
      if (entry == soldier) return true;
    }
    return false;
  }

  bool check_object(const BATTLE_GRID_OBJECT& object, float time, const float point[3]) {
    if (squared_distance(point, target) < near_squared) return true;
    if (time >= horizon) return false;
    uint32_t category = 0;
    switch (object.kind) {
      case BATTLE_GRID_SOLDIER:
        if (shooter.is_soldier() && shooter.object == &object) return false;
        category = object.alliance_index() != shooter_alliance ? SHOT_ENEMY_SOLDIER : friendly_soldier(object.unit);
        break;
      case BATTLE_GRID_BODY:
        if (shooter.is_soldier() && (carries(object.riders, shooter.object) || carries(object.crew, shooter.object))) {
          return false;
        }
        category = object.alliance_index() != shooter_alliance ? SHOT_ENEMY_SOLDIER : friendly_soldier(object.unit);
        break;
      case BATTLE_GRID_BUILDING:
        if (shooter.tag == PROJECTILE_SOURCE_BUILDING && shooter.object == &object) return false;
        category = object.alliance_index() == shooter_alliance ? SHOT_OWN_BUILDING : SHOT_ENEMY_BUILDING;
        break;
      case BATTLE_GRID_OWNED:
        if (object.owner) {
          category = object.owner->alliance_index() == shooter_alliance ? SHOT_OWN_BUILDING : SHOT_ENEMY_BUILDING;
        }
        break;
      case BATTLE_GRID_SIEGE_ENGINE:
        if ((shooter.tag == PROJECTILE_SOURCE_SIEGE_ENGINE && shooter.object == &object) ||
            (object.unit && object.unit == shooter_unit)) {
          return false;
        }
        category = object.alliance_index() == shooter_alliance ? SHOT_OWN_SIEGE_ENGINE : SHOT_ENEMY_SIEGE_ENGINE;
        break;
      default:
        break;
    }
    if (pass_mask & category) {
      clear = 1;
    } else if (block_mask & category) {
      clear = 0;
    } else {
      return false;
    }
    horizon = time;
    return true;
  }

  bool check_ground(float time, const float point[3]) {
    if (time >= horizon) return true;
    if (pass_mask & SHOT_GROUND) {
      clear = 1;
    } else if ((block_mask & SHOT_GROUND) && squared_distance(point, target) > ground_squared) {
      clear = 0;
    }
    return true;
  }
};

}  // namespace

bool PROJECTILE_TYPE::solve_aim(bool prefer_high, const float from[3], const float to[3], float out_velocity[3],
                                float& distance, float& flight_time) const {
  out_velocity[0] = out_velocity[1] = out_velocity[2] = 0.0f;
  distance = 0.0f;
  flight_time = 0.0f;
  const float dx = to[0] - from[0];
  const float dz = to[2] - from[2];
  const float dy = to[1] - from[1];
  const float d2 = dx * dx + dz * dz;
  const float r = dy * two_g_velocity_squared + velocity_fourth - d2 * GRAVITY_SQUARED;
  if (r < 0.0f) return false;
  const float d = std::sqrt(d2);
  if (!(d > 0.0f)) return false;  // straight above or below: no throw reaches it
  const float root = std::sqrt(r);
  float tangent = (1.0f / d) * ONE_OVER_GRAVITY * (root - velocity_squared);
  if (prefer_high || tangent < tan_min_angle) {
    tangent = (1.0f / d) * ONE_OVER_GRAVITY * -(root + velocity_squared);
  }
  if (tangent > tan_max_angle) return false;
  const int32_t angle = static_cast<int32_t>(std::lround(std::atan(tangent) * ANGLE_SCALE));
  const float cosine = angle_cosine(angle);
  const float sine = angle_sine(angle);
  const float horizontal = velocity * cosine;
  if (!(horizontal > 0.0f)) return false;
  distance = d;
  out_velocity[0] = horizontal * dx / d;
  out_velocity[1] = velocity * sine;
  out_velocity[2] = horizontal * dz / d;
  flight_time = d / horizontal;
  return true;
}

bool PROJECTILE_TYPE::check_shot(bool prefer_high, const float from[3], const PROJECTILE_SOURCE& shooter,
                                 const float to[3], const UNIT* shooter_unit, float height_extra,
                                 int32_t shooter_alliance, uint32_t pass_mask, uint32_t block_mask,
                                 float ground_tolerance, float near_radius, float out_velocity[3], float& distance,
                                 float& flight_time) const {
  if (!solve_aim(prefer_high, from, to, out_velocity, distance, flight_time)) return false;
  SHOT_CHECK check;
  check.type = this;
  check.shooter = shooter;
  check.shooter_alliance = shooter_alliance;
  check.flight_time = flight_time;
  for (int axis = 0; axis < 3; ++axis) check.target[axis] = to[axis];
  check.shooter_unit = shooter_unit;
  check.horizon = flight_time + HORIZON_MARGIN;
  check.pass_mask = pass_mask;
  check.block_mask = block_mask;
  check.near_squared = near_radius * near_radius;
  check.ground_squared = ground_tolerance * ground_tolerance;

  const BATTLE* battle = get_battle();
  if (!battle) return check.clear != 0;
  const int32_t segments = shot_segment_count(flight_time);
  const float dt = flight_time / static_cast<float>(segments);
  float position[3] = {from[0], from[1], from[2]};
  float rise = out_velocity[1] * dt + HALF_GRAVITY * dt * dt;
  const float rise_step = GRAVITY_STEP * dt * dt;
  for (int32_t i = 0; i < segments; ++i) {
    BATTLE_GRID_SEGMENT segment;
    segment.start[0] = clamp_field(position[0]);
    segment.start[1] = position[1];
    segment.start[2] = clamp_field(position[2]);
    position[0] += out_velocity[0] * dt;
    position[1] += rise;
    position[2] += out_velocity[2] * dt;
    rise -= rise_step;
    segment.end[0] = clamp_field(position[0]);
    segment.end[1] = position[1];
    segment.end[2] = clamp_field(position[2]);
    segment.margin = HEIGHT_MARGIN + radius + (i == 0 ? height_extra : 0.0f);
    check.segment_start = static_cast<float>(i) * dt;
    check.segment_end = static_cast<float>(i + 1) * dt;
    if (battle->grid.visit_segment(segment, check)) break;
  }
  return check.clear != 0;
}

int32_t shot_segment_count(float flight_time) {
  const float count = std::ceil(flight_time / SEGMENT_SECONDS);
  if (!(count >= 1.0f)) return 1;
  return count > static_cast<float>(SHOT_MAX_SEGMENTS) ? SHOT_MAX_SEGMENTS : static_cast<int32_t>(count);
}

float* PROJECTILE_TYPE::scatter(float out[3], float factor_a, float factor_b, RANDOM_GENERATOR& generator,
                                bool against_buildings) const {
  const float unit = generator.next_unit();
  const float* direction = projectile_db().random_direction(generator);
  const float accuracy = against_buildings ? accuracy_vs_buildings : accuracy_vs_units;
  const float length = accuracy * unit * factor_b * factor_a;
  for (int axis = 0; axis < 3; ++axis) out[axis] = direction[axis] * length;
  return out;
}
