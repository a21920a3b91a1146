#include "game/battle/core/battle.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/campaign/world/world.h"
#include "game/util/step_trace.h"
#include "game/util/sync_checksum.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/output_file.h"

namespace {

BATTLE* current_battle = nullptr;

// Object types of the stand-in grid.
constexpr uint32_t GRID_TYPE_SOLDIER = 1;
constexpr uint32_t GRID_TYPE_PROJECTILE = 3;

// Centimetres a soldier walks per tick, and the spacing of a unit's row.
constexpr int32_t SOLDIER_STEP = 50;
constexpr int32_t SOLDIER_SPACING = 100;
// Ticks between volleys and of a projectile's flight, and the reach of a
// volley (cm along z between the units' first living soldiers).
constexpr uint32_t VOLLEY_TICKS = 10;
constexpr uint32_t FLIGHT_TICKS = 5;
constexpr int32_t VOLLEY_RANGE = 3000;

void write_line(OUTPUT_FILE& file, const char* format, ...) __attribute__((format(printf, 2, 3)));
void write_line(OUTPUT_FILE& file, const char* format, ...) {
  char line[256];
  va_list arguments;
  va_start(arguments, format);
  int n = std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  if (n <= 0) return;
  file.write(line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1);
}

// The first living soldier of a unit, or null.
const SOLDIER* first_living(const UNIT& unit) {
  for (const SOLDIER& soldier : unit.soldiers) {
    if (soldier.alive) return &soldier;
  }
  return nullptr;
}

int32_t step_towards(int32_t from, int32_t to) {
  if (to > from) return from + (to - from < SOLDIER_STEP ? to - from : SOLDIER_STEP);
  if (to < from) return from - (from - to < SOLDIER_STEP ? from - to : SOLDIER_STEP);
  return from;
}

}  // namespace

uint32_t ARMY::checksum(uint32_t mask, SOLDIER_CHECKER* checker) const {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < unit_count; ++i)
    sum = sync_checksum_mix(sum, units[i]->compute_sync_sum(mask, checker));
  return sum;
}

void ARMY::dump(OUTPUT_FILE& file, uint32_t mask, SOLDIER_CHECKER& checker) const {
  write_line(file, "ARMY units %d\n", static_cast<int>(unit_count));
  for (uint32_t i = 0; i < unit_count; ++i) {
    write_line(file, "UNIT %d sum %d living %d\n", static_cast<int>(i),
               static_cast<int>(units[i]->compute_sync_sum(mask, &checker)),
               static_cast<int>(units[i]->living_soldiers()));
  }
}

uint32_t DEAD_SOLDIER_SET::checksum(uint32_t) const {
  uint32_t sum = sync_checksum_mix(0, count);
  uint32_t kept = count < DEAD_SOLDIER_MAX ? count : DEAD_SOLDIER_MAX;
  for (uint32_t i = 0; i < kept; ++i) {
    sum = sync_checksum_mix2(sum, static_cast<uint32_t>(positions[i][0]),
                             static_cast<uint32_t>(positions[i][1]));
  }
  return sum;
}

void DEAD_SOLDIER_SET::dump(OUTPUT_FILE& file, uint32_t) const {
  write_line(file, "DEAD SOLDIERS %d\n", static_cast<int>(count));
  uint32_t kept = count < DEAD_SOLDIER_MAX ? count : DEAD_SOLDIER_MAX;
  for (uint32_t i = 0; i < kept; ++i) write_line(file, "DEAD at %d %d\n", positions[i][0], positions[i][1]);
}

bool BATTLE::is_running() { return current_battle && current_battle->running; }

ARMY* BATTLE::add_army(uint32_t alliance, uint32_t units, uint32_t soldiers_per_unit, int32_t x, int32_t z) {
  if (army_count >= BATTLE_MAX_ARMIES || alliance >= BATTLE_MAX_ALLIANCES) return nullptr;
  if (units > ARMY_MAX_UNITS) units = ARMY_MAX_UNITS;
  if (soldiers_per_unit > UNIT_MAX_SOLDIERS) soldiers_per_unit = UNIT_MAX_SOLDIERS;
  while (alliance_count <= alliance) alliances[alliance_count++] = BATTLE_ALLIANCE();
  ARMY& army = armies[army_count++];
  army.reset();
  for (uint32_t u = 0; u < units; ++u) {
    UNIT* made = HF_NEW(UNIT);
    if (!made) break;
    army.add_unit(made, 0);
    UNIT& unit = *made;
    unit.set_soldier_count(soldiers_per_unit);
    for (uint32_t s = 0; s < soldiers_per_unit; ++s) {
      unit.soldiers[s].x = x + static_cast<int32_t>(s) * SOLDIER_SPACING;
      unit.soldiers[s].z = z + static_cast<int32_t>(u) * SOLDIER_SPACING * 4;
      grid.add_object(GRID_TYPE_SOLDIER, 1);
    }
  }
  BATTLE_ALLIANCE& list = alliances[alliance];
  list.armies[list.army_count++] = &army;
  return &army;
}

void BATTLE::start() {
  step_trace_note("BATTLE::start");
  running = 1;
  phase = 5;
  tick_count = 0;
}

namespace {

void (*battle_halt_hook)(int32_t next_mode) = nullptr;

}  // namespace

void set_battle_halt_hook(void (*hook)(int32_t next_mode)) { battle_halt_hook = hook; }

void BATTLE::reset() {
  step_trace_note("BATTLE::reset");
  ++resets;
  running = 0;
  phase = 0;
  tick_count = 0;
  started = 0;
  siege_description = SIEGE_DESCRIPTION();
  siege_alliances.clear();
  script_name = UNISTRING();
}

void BATTLE::set_siege_description(ARMY* army, int32_t faction, const int32_t values[4]) {
  siege_description.set = 1;
  siege_description.army = army;
  siege_description.faction = faction;
  for (int32_t i = 0; i < 4; ++i) siege_description.values[i] = values[i];
}

void BATTLE::set_alliance_siege_settings(int32_t alliance) { siege_alliances.push_back(alliance); }

void BATTLE::set_playable_extent() {
  if (prepared) return;
  const bool wide = type == 1 || second_kind == 3 || second_kind == 4 || army_count > 2;
  extent[0] = extent[1] = wide ? 1700.0f : 1000.0f;
  extent_extra[0] = extent_extra[1] = 0.0f;
}

void BATTLE::alliance_pass() { step_trace_note("BATTLE::alliance_pass"); }
void BATTLE::map_pass() { step_trace_note("BATTLE::map_pass"); }
void BATTLE::army_pass() { step_trace_note("BATTLE::army_pass"); }

void BATTLE::check_end() {
  step_trace_note("BATTLE::check_end");
  if (!running || phase == 9) return;
  for (uint32_t a = 0; a < alliance_count; ++a) {
    uint32_t living = 0;
    for (uint32_t i = 0; i < alliances[a].army_count; ++i) {
      const ARMY& army = *alliances[a].armies[i];
      for (uint32_t u = 0; u < army.unit_count; ++u) living += army.units[u]->living_soldiers();
    }
    if (living == 0) {
      phase = 9;
      if (battle_halt_hook != nullptr) battle_halt_hook(0);
      return;
    }
  }
}

bool BATTLE::get_army_deployment_zone(uint32_t index, float zone[4]) const {
  if (index >= army_count || armies[index].unit_count == 0) return false;
  // The zone spans the army's row of units: from its first soldier to 50 m
  // in front of it (positions are kept in cm).
  const UNIT& unit = *armies[index].units[0];
  if (unit.soldiers.empty()) return false;
  const SOLDIER& first = unit.soldiers[0];
  zone[0] = static_cast<float>(first.x) * 0.01f;
  zone[1] = static_cast<float>(first.z) * 0.01f;
  zone[2] = zone[0];
  zone[3] = zone[1] + 50.0f;
  return true;
}

void BATTLE::set_pause(uint8_t value) {
  paused = value;
  for (uint32_t i = 0; i < army_count; ++i) armies[i].paused = value;
}

void BATTLE::acquire_display_objects() {
  step_trace_note("BATTLE::acquire_display_objects");
  display_acquired = 1;
}

void BATTLE::release_display_objects() {
  step_trace_note("BATTLE::release_display_objects");
  display_acquired = 0;
}

void BATTLE::frame() {
  step_trace_note("BATTLE::frame");
  ++frames;
}

void BATTLE::update() {
  if (!running || paused) return;
  ++tick_count;
  ++map.counters[0];
  RANDOM_GENERATOR& random = get_campaign_random();
  bool volley = tick_count % VOLLEY_TICKS == 0;
  for (uint32_t a = 0; a < alliance_count; ++a) {
    for (uint32_t i = 0; i < alliances[a].army_count; ++i) {
      ARMY& army = *alliances[a].armies[i];
      for (uint32_t u = 0; u < army.unit_count; ++u) {
        UNIT& unit = *army.units[u];
        if (!unit.has_target) continue;
        for (uint32_t s = 0; s < unit.soldier_count(); ++s) {
          SOLDIER& soldier = unit.soldiers[s];
          if (!soldier.alive) continue;
          int32_t goal_x = unit.target_x + static_cast<int32_t>(s) * SOLDIER_SPACING;
          int32_t new_x = step_towards(soldier.x, goal_x);
          int32_t new_z = step_towards(soldier.z, unit.target_z);
          if (new_x == soldier.x && new_z == soldier.z) {
            soldier.action = 0;
            continue;
          }
          // A little sway across the line of march.
          int32_t sway = random.next_in_range(-1, 1);
          soldier.heading = (new_x > soldier.x   ? 16384u
                             : new_x < soldier.x ? 49152u
                                                 : 0u) +
                            static_cast<uint32_t>(sway * 256);
          soldier.heading &= 0xFFFF;
          soldier.x = new_x;
          soldier.z = new_z;
          soldier.action = 1;
          ++soldier.fatigue;
          ++map.counters[1];
        }
        const SOLDIER* shooter = first_living(unit);
        if (volley && shooter && projectiles.count < PROJECTILE_MAX) {
          // The first enemy unit in reach, in army order.
          for (uint32_t e = 0; e < army_count; ++e) {
            ARMY& enemy = armies[e];
            bool own_alliance = false;
            for (uint32_t k = 0; k < alliances[a].army_count; ++k)
              own_alliance |= alliances[a].armies[k] == &enemy;
            if (own_alliance) continue;
            uint32_t target = 0;
            for (; target < enemy.unit_count; ++target) {
              const SOLDIER* aim = first_living(*enemy.units[target]);
              if (aim && aim->z - shooter->z < VOLLEY_RANGE && shooter->z - aim->z < VOLLEY_RANGE) break;
            }
            if (target == enemy.unit_count) continue;
            projectiles.projectiles[projectiles.count++] =
                PROJECTILE{static_cast<int32_t>(e), static_cast<int32_t>(target), FLIGHT_TICKS};
            ++projectiles.fired;
            grid.add_object(GRID_TYPE_PROJECTILE, 1);
            break;
          }
        }
      }
    }
  }
  // Projectiles land in the order they were fired.
  uint32_t kept = 0;
  for (uint32_t p = 0; p < projectiles.count; ++p) {
    PROJECTILE projectile = projectiles.projectiles[p];
    if (--projectile.ticks_left) {
      projectiles.projectiles[kept++] = projectile;
      continue;
    }
    grid.add_object(GRID_TYPE_PROJECTILE, -1);
    ++map.counters[2];
    UNIT& unit = *armies[projectile.target_army].units[projectile.target_unit];
    for (SOLDIER& soldier : unit.soldiers) {
      if (!soldier.alive) continue;
      soldier.alive = 0;
      soldier.action = 0;
      if (dead_soldiers.count < DEAD_SOLDIER_MAX) {
        dead_soldiers.positions[dead_soldiers.count][0] = soldier.x;
        dead_soldiers.positions[dead_soldiers.count][1] = soldier.z;
      }
      ++dead_soldiers.count;
      grid.add_object(GRID_TYPE_SOLDIER, -1);
      buildings.running_checksum = sync_checksum_mix(buildings.running_checksum, tick_count);
      break;
    }
  }
  projectiles.count = kept;
}

uint32_t BATTLE::misc_checksum(uint32_t) const {
  uint32_t scale_bits;
  std::memcpy(&scale_bits, &time_scale, sizeof scale_bits);
  uint32_t sum = sync_checksum_mix3(0, phase, paused, tick_count);
  return sync_checksum_mix2(sum, mode, scale_bits);
}

void BATTLE::misc_dump(OUTPUT_FILE& file, uint32_t) const {
  write_line(file, "phase %d paused %d tick %d mode %d\n", static_cast<int>(phase), paused,
             static_cast<int>(tick_count), static_cast<int>(mode));
}

uint32_t BATTLE::units_checksum(uint32_t mask, SOLDIER_CHECKER* checker) const {
  uint32_t sum = 0;
  for (uint32_t a = 0; a < alliance_count; ++a) {
    for (uint32_t i = 0; i < alliances[a].army_count; ++i) {
      sum = sync_checksum_mix(sum, alliances[a].armies[i]->checksum(mask, checker));
    }
  }
  return sum;
}

BATTLE* get_battle() { return current_battle; }
void set_battle(BATTLE* battle) { current_battle = battle; }

// ---------------------------------------------------------------------------
// What the determinism checks ask of the battle and its parts.

const char* battle_phase_text(uint32_t phase) {
  switch (phase) {
    case 1:
      return "Setup Phase\n";
    case 2:
      return "Delay Phase\n";
    case 3:
    case 4:
      return "Deployment Phase\n";
    case 5:
      return "Conflict Phase\n";
    case 6:
      return "Conflict Phase\nEnd pending Phase\n";
    case 7:
    case 8:
      return "End Phase\n";
    case 9:
      return "Finished Phase\n";
    default:
      return "";
  }
}

void BATTLE::add_sync_check_objects(SYNC_CHECK_OBJECTS& objects) const {
  objects.add(this);
  objects.add(&grid);
  objects.add(&buildings);
  objects.add(&map);
  objects.add(&projectiles);
  objects.add(&dead_soldiers);
}

void BATTLE::fold_checksums(BATTLE_CHECKER& checker, uint32_t mask) const {
  if (mask & (CHECK_BATTLE_BASIC | CHECK_BATTLE_EXTENSIVE)) checker.battle_misc = misc_checksum(mask);
  if (mask & (CHECK_UNIT_BASIC | CHECK_UNIT_EXTENSIVE)) {
    checker.battle_units = units_checksum(mask, (mask & CHECK_OVERALL_SOLDIERS) ? &checker.soldiers : nullptr);
  }
}

void BATTLE::write_check_part(CHECK_PART part, OUTPUT_FILE& file, uint32_t mask, SOLDIER_CHECKER& soldiers) const {
  switch (part) {
    case CHECK_PART_BATTLE_HEADER: {
      std::string text;
      append_format(text, "BATTLE: phase: %d paused: %d time: %f tick: %d\n", static_cast<int>(phase), paused,
                    static_cast<double>(time_scale), static_cast<int>(tick_count));
      file.write(text.data(), text.size());
      break;
    }
    case CHECK_PART_BATTLE_MISC:
      misc_dump(file, mask);
      break;
    case CHECK_PART_UNITS:
      for (uint32_t a = 0; a < alliance_count; ++a) {
        write_line(file, "Alliance %d\n", static_cast<int>(a));
        for (uint32_t i = 0; i < alliances[a].army_count; ++i) alliances[a].armies[i]->dump(file, mask, soldiers);
      }
      break;
    case CHECK_PART_UNIT_SOLDIERS:
      for (uint32_t a = 0; a < alliance_count; ++a) {
        write_line(file, "Alliance %d\n", static_cast<int>(a));
        for (uint32_t i = 0; i < alliances[a].army_count; ++i) {
          const ARMY& army = *alliances[a].armies[i];
          for (uint32_t u = 0; u < army.unit_count; ++u) {
            const UNIT& unit = *army.units[u];
            write_line(file, "UNIT %d, sum %d:\n", static_cast<int>(u),
                       static_cast<int>(unit.compute_sync_sum(mask, nullptr)));
            for (const SOLDIER& soldier : unit.soldiers) soldier.dump(file, mask);
          }
        }
      }
      break;
    default:
      break;
  }
}

bool BATTLE::append_check_detail(CHECK_PART part, std::string& text) const {
  if (part != CHECK_PART_PHASE) return false;
  text += battle_phase_text(phase);
  return true;
}

void DEAD_SOLDIER_SET::fold_checksums(BATTLE_CHECKER& checker, uint32_t mask) const {
  if (mask & (CHECK_DEAD_PEOPLE_BASIC | CHECK_DEAD_PEOPLE_EXTENSIVE)) checker.dead_people = checksum(mask);
}

void DEAD_SOLDIER_SET::write_check_part(CHECK_PART part, OUTPUT_FILE& file, uint32_t mask, SOLDIER_CHECKER&) const {
  if (part == CHECK_PART_DEAD_PEOPLE) dump(file, mask);
}
