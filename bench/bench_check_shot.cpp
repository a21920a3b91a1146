// Missile shot checks: PROJECTILE_TYPE::check_shot (the aim, then the flight
// walked in 0.2-second segments through the battle's grid) against
// PROJECTILE_TYPE::solve_aim alone over the same shots.
//
// An arrow of 60 m/s; 1024 shots from random points at random targets 20 to
// 250 m away over a field where 200 soldier boxes stand; pass the own side,
// block the enemy and the ground beyond 5 m of the target.
//   check_shot   shots per second (items); vs_solve_aim: time of a shot
//                check over the time of its aim alone, measured in the same
//                run on the thread's CPU clock
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/bench_clock.h"
#include "game/battle/core/battle.h"
#include "game/battle/projectile/projectile_source.h"
#include "game/db/campaign/projectile_db.h"
#include "zi_dudi/core/random_generator.h"
#include "zi_dudi/maths/maths_trig.h"

namespace {

constexpr int32_t SHOTS = 1024;
constexpr int32_t SOLDIERS = 200;

struct FIELD {
  std::unique_ptr<BATTLE> battle = std::make_unique<BATTLE>();
  std::vector<BATTLE_GRID_OBJECT> soldiers = std::vector<BATTLE_GRID_OBJECT>(SOLDIERS);
  BATTLE_GRID_OBJECT shooter;
  PROJECTILE_TYPE arrow;
  std::vector<float> from, to;

  FIELD() {
    trig_tables_build(TRIG_TABLE_SINE);
    set_battle(battle.get());
    arrow.velocity = 60.0f;
    arrow.radius = 0.1f;
    arrow.min_angle = -45.0f * 0.017453292f;
    arrow.max_angle = 80.0f * 0.017453292f;
    arrow.derive_values();
    RANDOM_GENERATOR random;
    random.seed(5);
    for (BATTLE_GRID_OBJECT& soldier : soldiers) {
      const float x = 400.0f * random.next_unit() - 200.0f;
      const float z = 400.0f * random.next_unit() - 200.0f;
      soldier.box_min[0] = x - 0.4f;
      soldier.box_max[0] = x + 0.4f;
      soldier.box_max[1] = 1.8f;
      soldier.box_min[2] = z - 0.4f;
      soldier.box_max[2] = z + 0.4f;
      soldier.alliance = static_cast<uint8_t>(random.next() & 1);
      battle->grid.place_object(&soldier);
    }
    for (int32_t i = 0; i < SHOTS; ++i) {
      const float x = 300.0f * random.next_unit() - 150.0f;
      const float z = 300.0f * random.next_unit() - 150.0f;
      const float range = 20.0f + 230.0f * random.next_unit();
      const float bearing = 6.2831853f * random.next_unit();
      from.insert(from.end(), {x, 1.5f, z});
      to.insert(to.end(), {x + range * std::sin(bearing), 0.0f, z + range * std::cos(bearing)});
    }
  }
};

FIELD& field() {
  static FIELD f;
  return f;
}

int32_t aim_all(FIELD& f) {
  int32_t solved = 0;
  float velocity[3], distance, time;
  for (int32_t i = 0; i < SHOTS; ++i) {
    solved += f.arrow.solve_aim(false, &f.from[3 * i], &f.to[3 * i], velocity, distance, time) ? 1 : 0;
  }
  return solved;
}

int32_t check_all(FIELD& f) {
  int32_t clear = 0;
  const PROJECTILE_SOURCE source{PROJECTILE_SOURCE_SOLDIER, &f.shooter};
  float velocity[3], distance, time;
  for (int32_t i = 0; i < SHOTS; ++i) {
    clear += f.arrow.check_shot(false, &f.from[3 * i], source, &f.to[3 * i], nullptr, 0.0f, 0, 0x7, 0x78, 5.0f,
                                2.0f, velocity, distance, time)
                 ? 1
                 : 0;
  }
  return clear;
}

void BM_check_shot(benchmark::State& state) {
  FIELD& f = field();
  for (auto _ : state) benchmark::DoNotOptimize(check_all(f));
  state.SetItemsProcessed(state.iterations() * SHOTS);
  const double check = bench_best_seconds(5, [&] { benchmark::DoNotOptimize(check_all(f)); });
  const double aim = bench_best_seconds(5, [&] { benchmark::DoNotOptimize(aim_all(f)); });
  state.counters["vs_solve_aim"] = aim > 0.0 ? check / aim : 0.0;
  state.counters["clear"] = check_all(f);
  state.counters["solved"] = aim_all(f);
}

}  // namespace

BENCHMARK(BM_check_shot)->Unit(benchmark::kMicrosecond);
