#include "game/shell/determinism_check.h"

#include <cstdarg>
#include <cstdio>
#include <initializer_list>

#include "game/battle/core/battle.h"
#include "game/campaign/world/world.h"
#include "game/multiplayer/network_manager_stand_in.h"
#include "game/shell/check_log.h"
#include "game/shell/data_fingerprint.h"
#include "game/shell/game_tick.h"
#include "game/shell/menu_game_setup.h"
#include "game/util/sync_checksum.h"
#include "zi_dudi/core/output_file.h"
#include "zi_dudi/core/unistring.h"

const char* const check_flag_names[22] = {
    "BATTLE_BASIC",
    "BATTLE_EXTENSIVE",
    "UNIT_BASIC",
    "UNIT_EXTENSIVE",
    "UNIT_SOLDIERS_BASIC",
    "UNIT_SOLDIERS_EXTENSIVE",
    "OVERALL_SOLDIERS",
    "PHYSICAL_GRID_BASIC",
    "PHYSICAL_GRID_EXTENSIVE",
    "PROJECTILES_BASIC",
    "PROJECTILES_EXTENSIVE",
    "CALENDAR_BASIC",
    "CALENDAR_EXTENSIVE",
    "WEATHER_BASIC",
    "WEATHER_EXTENSIVE",
    "BUILDINGS_BASIC",
    "BUILDINGS_EXTENSIVE",
    "DEAD_PEOPLE_BASIC",
    "DEAD_PEOPLE_EXTENSIVE",
    "CHECKSUMS_BASIC",
    "CHECKSUMS_EXTENSIVE",
    "",
};

namespace {

// Random draws the difference texts look through.
constexpr uint32_t RANDOM_TEXT_DRAW_LIMIT = 1000;

// Fold of the values: the first is the start, each next one is mixed in.
uint32_t fold(std::initializer_list<uint32_t> values) {
  const uint32_t* value = values.begin();
  uint32_t running = *value;
  for (++value; value != values.end(); ++value) running = sync_checksum_mix(running, *value);
  return running;
}

int as_int(uint32_t value) { return static_cast<int>(value); }

void write_text(OUTPUT_FILE& file, const std::string& text) {
  if (!text.empty()) file.write(text.data(), text.size());
}

std::string grid_text(const BATTLE_GRID_CHECKSUMS& mine, const BATTLE_GRID_CHECKSUMS& other) {
  std::string text;
  append_format(text, "ht %d msc %d obj %d totobj %d totsum %d vs ht %d msc %d obj %d totobj %d totsum %d\n",
                as_int(mine.height), as_int(mine.misc), as_int(mine.objects), mine.total_objects,
                as_int(mine.total_sum), as_int(other.height), as_int(other.misc), as_int(other.objects),
                other.total_objects, as_int(other.total_sum));
  return text;
}

// Every army of the running battle, in alliance order: visit(alliance index,
// alliance start flag, army).
template <class VISIT>
void for_each_army(VISIT visit) {
  BATTLE* battle = get_battle();
  if (!battle) return;
  for (uint32_t a = 0; a < battle->get_alliance_count(); ++a) {
    const BATTLE_ALLIANCE* alliance = battle->get_alliance(a);
    visit(a, true, nullptr);
    for (uint32_t i = 0; i < alliance->army_count; ++i) visit(a, false, alliance->armies[i]);
  }
}

}  // namespace

void append_format(std::string& text, const char* format, ...) {
  char line[1024];
  va_list arguments;
  va_start(arguments, format);
  int n = std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  if (n > 0)
    text.append(line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1);
}

// ---------------------------------------------------------------------------
// Records.

uint32_t BATTLE_GRID_CHECKSUMS::sum() const {
  return fold({height, misc, objects, total_sum, total_objects});
}

void SOLDIER_CHECKER::add_soldier(const SOLDIER& soldier, uint32_t flags) {
  ++soldier_count;
  if (flags & CHECK_UNIT_SOLDIERS_BASIC) {
    uint32_t values[5];
    soldier.sync_values(values);
    animation = sync_checksum_mix(animation, values[0]);
    physics = sync_checksum_mix(physics, values[1]);
    misc = sync_checksum_mix(misc, values[2]);
    action = sync_checksum_mix(action, values[3]);
    fatigue = sync_checksum_mix(fatigue, values[4]);
  }
  if (flags & CHECK_UNIT_SOLDIERS_EXTENSIVE) soldier.add_sync_groups(*this);
}

uint32_t SOLDIER_CHECKER::sum() const {
  uint32_t running = fold({animation, physics, misc, action, fatigue, soldier_count});
  running = sync_checksum_mix(running, fold({display_position, display_rotation, display_skeleton,
                                             display_x_gradient, display_z_gradient, display_ik}));
  running =
      sync_checksum_mix(running, fold({impact_response, impact_direction, impact_momentum, impact_move}));
  running = sync_checksum_mix(running, fold({loco_position_delta, loco_angle_delta, loco_position, loco_angle,
                                             loco_group_id, loco_state_id}));
  uint32_t states = state_words[0];
  for (uint32_t i = 1; i < 22; ++i) states = sync_checksum_mix(states, state_words[i]);
  return sync_checksum_mix(running, states);
}

bool SOLDIER_CHECKER::equals(const SOLDIER_CHECKER& other) const {
  SOLDIER_CHECKER a = *this, b = other;
  for (uint32_t i = 0; i < 22; ++i) a.state_words[i] = b.state_words[i] = 0;
  return a == b;
}

void SOLDIER_CHECKER::write(UNISTRING& text) const { text.append_text(soldier_checker_text(*this).c_str()); }

bool BATTLE_CHECKER::equals(const BATTLE_CHECKER& other) const {
  return battle_total == other.battle_total && weather == other.weather && calendar == other.calendar &&
         battle_misc == other.battle_misc && battle_units == other.battle_units &&
         physical_grid == other.physical_grid && rand == other.rand && dead_people == other.dead_people &&
         projectiles == other.projectiles && logging == other.logging && buildings == other.buildings &&
         battle_map == other.battle_map && soldiers.equals(other.soldiers);
}

void GAME_CHECKSUMS::reset() {
  clear();
  DATA_FINGERPRINT fingerprint;
  fingerprint.compute();
  data.data_source = fingerprint.combined;
  data.anim_data = animation_pack_data_checksum;
  data.data_total = fold({data.data_source, data.anim_data, data.unit_db_data});
  tick = TICK_CHECKER();
}

uint32_t GAME_CHECKSUMS::sum() const {
  uint32_t stamp = sync_checksum_mix(sync_checksum_mix_card16(network_stamp.stamp_b, network_stamp.stamp_a),
                                     network_stamp.stamp_c);
  return fold({data.data_total, campaign_total, battle.battle_total, tick.tick_sum, stamp});
}

bool GAME_CHECKSUMS::equals(const GAME_CHECKSUMS& other) const {
  return data == other.data && campaign_total == other.campaign_total && battle.equals(other.battle) &&
         tick == other.tick;
}

// ---------------------------------------------------------------------------
// Computing.

void compute_battle_checker(BATTLE_CHECKER& checker, uint32_t mask) {
  checker.clear();
  BATTLE* battle = get_battle();
  if (!battle || !BATTLE::is_running()) return;
  WORLD* world = get_world();
  checker.rand = get_campaign_random().state;
  if (world && (mask & (CHECK_WEATHER_BASIC | CHECK_WEATHER_EXTENSIVE)))
    checker.weather = world->weather.checksum(mask);
  if (world && (mask & (CHECK_CALENDAR_BASIC | CHECK_CALENDAR_EXTENSIVE))) {
    checker.calendar = world->calendar.checksum(mask);
  }
  if (mask & (CHECK_BATTLE_BASIC | CHECK_BATTLE_EXTENSIVE)) checker.battle_misc = battle->misc_checksum(mask);
  if (DEAD_SOLDIER_SET* dead = get_dead_soldier_set();
      dead && (mask & (CHECK_DEAD_PEOPLE_BASIC | CHECK_DEAD_PEOPLE_EXTENSIVE))) {
    checker.dead_people = dead->checksum(mask);
  }
  if (PROJECTILE_MANAGER* projectiles = get_projectile_manager();
      projectiles && (mask & (CHECK_PROJECTILES_BASIC | CHECK_PROJECTILES_EXTENSIVE))) {
    checker.projectiles = projectiles->checksum(mask);
  }
  if (mask & (CHECK_UNIT_BASIC | CHECK_UNIT_EXTENSIVE)) {
    checker.battle_units =
        battle->units_checksum(mask, (mask & CHECK_OVERALL_SOLDIERS) ? &checker.soldiers : nullptr);
  }
  if (BATTLE_OBJECT_GRID* grid = get_battle_object_grid()) {
    checker.physical_grid = (mask & CHECK_PHYSICAL_GRID_EXTENSIVE) ? grid->walk() : grid->running;
  }
  if (BUILDING_BATTLE_MANAGER* buildings = get_building_battle_manager())
    checker.buildings = buildings->running_checksum;
  if (BATTLE_MAP* map = get_battle_map()) checker.battle_map = map->checksum();
  checker.logging = 0;
  checker.battle_total =
      fold({checker.weather, checker.calendar, checker.battle_misc, checker.battle_units,
            checker.physical_grid.sum(), sync_checksum_mix(0, checker.rand), checker.dead_people,
            checker.projectiles, checker.buildings, checker.battle_map, checker.soldiers.sum()});
}

void MENU_GAME_SETUP::compute_step() {
  if (BATTLE::is_running()) {
    compute_battle_checker(check_record.battle, check_mask);
  } else {
    check_record.battle.clear();
  }
  check_record.campaign_total = 0;
  NETWORK_STAMP& stamp = check_record.network_stamp;
  get_network_manager()->get_sync_stamp(&stamp.stamp_a, &stamp.stamp_b, &stamp.stamp_c);
  check_record.mask = check_mask;
  if (active) {
    active = 0;
    if (check_log.is_open()) {
      std::string text;
      append_format(text, "\nInitial checksum %d, full log follows:\n", as_int(check_record.sum()));
      write_text(check_log, text);
      write_full_battle_log(check_record, check_log, check_mask);
    }
  }
}

GAME_CHECKSUMS& MENU_GAME_SETUP::compute_checksums(uint32_t) {
  if (checking_enabled) compute_step();
  return check_record;
}

void MENU_GAME_SETUP::before_tick(const GAME_TICK& tick) {
  TICK_CHECKER& checker = check_record.tick;
  uint32_t queues = tick.queue_count < GAME_TICK_QUEUES ? tick.queue_count : GAME_TICK_QUEUES;
  checker.tick_sum = fold({checker.tick_sum, tick.milliseconds, tick.queue_count});
  for (uint32_t i = 0; i < queues; ++i)
    checker.tick_sum = sync_checksum_mix(checker.tick_sum, tick.queues[i].checksum());
  ++checker.tick_number;
  checker.tick_sum = sync_checksum_mix(checker.tick_sum, checker.tick_number);
  write_tick_log();
}

uint32_t MENU_GAME_SETUP::after_tick() {
  if (checking_enabled) compute_step();
  if (history_count == CHECK_HISTORY_SIZE) {
    history_oldest = (history_oldest + 1) % CHECK_HISTORY_SIZE;
    history_count = CHECK_HISTORY_SIZE - 1;
  }
  if (history_count != 0) history_newest = (history_newest + 1) % CHECK_HISTORY_SIZE;
  history[history_newest] = check_record;
  ++history_count;
  return check_record.sum();
}

const GAME_CHECKSUMS* MENU_GAME_SETUP::find_history_by_tick(uint32_t tick_number) const {
  for (uint32_t i = 0; i < history_count && i < CHECK_HISTORY_SIZE; ++i) {
    const GAME_CHECKSUMS& record = history[(history_oldest + i) % CHECK_HISTORY_SIZE];
    if (record.tick.tick_number == tick_number) return &record;
  }
  return nullptr;
}

bool MENU_GAME_SETUP::find_history_by_stamp(uint32_t value, uint32_t& first_tick, uint32_t& last_tick) const {
  bool found = false;
  for (uint32_t i = 0; i < history_count && i < CHECK_HISTORY_SIZE; ++i) {
    const GAME_CHECKSUMS& record = history[(history_oldest + i) % CHECK_HISTORY_SIZE];
    if (record.network_stamp.stamp_b != value) continue;
    if (!found) first_tick = record.tick.tick_number;
    last_tick = record.tick.tick_number;
    found = true;
  }
  return found;
}

RANDOM_GENERATOR& get_interface_random() {
  static RANDOM_GENERATOR interface_random;
  return interface_random;
}

// ---------------------------------------------------------------------------
// Difference texts.

bool random_usage_difference(uint32_t mine, uint32_t other, uint32_t limit, int32_t& draws) {
  RANDOM_GENERATOR mine_copy{mine}, other_copy{other};
  for (uint32_t round = 1; round <= limit; ++round) {
    mine_copy.next();
    other_copy.next();
    if (mine_copy.state == other) {
      draws = static_cast<int32_t>(round);
      return true;
    }
    if (other_copy.state == mine) {
      draws = -static_cast<int32_t>(round);
      return true;
    }
  }
  return false;
}

std::string random_difference_text(uint32_t mine, uint32_t other) {
  std::string text;
  if (mine == other) return text;
  append_format(text, "Rand difference, %d vs %d\n", as_int(mine), as_int(other));
  int32_t draws = 0;
  if (random_usage_difference(mine, other, RANDOM_TEXT_DRAW_LIMIT, draws)) {
    append_format(text, "    (This is a %d usage difference.)\n", draws);
  }
  return text;
}

std::string soldier_difference_text(const SOLDIER_CHECKER& mine, const SOLDIER_CHECKER& other) {
  struct WORD {
    const char* label;
    uint32_t SOLDIER_CHECKER::*field;
  };
  static const WORD words[] = {
      {" ANIM %d vs %d; ", &SOLDIER_CHECKER::animation},
      {" PHYS %d vs %d; ", &SOLDIER_CHECKER::physics},
      {" MISC %d vs %d; ", &SOLDIER_CHECKER::misc},
      {" ACT %d vs %d; ", &SOLDIER_CHECKER::action},
      {" FATIGUE %d vs %d; ", &SOLDIER_CHECKER::fatigue},
      {" TOTAL %d vs %d; ", &SOLDIER_CHECKER::soldier_count},
      {" DISPIK %d vs %d; ", &SOLDIER_CHECKER::display_ik},
      {" DISPLPOS %d vs %d; ", &SOLDIER_CHECKER::display_position},
      {" DISPLROT %d vs %d; ", &SOLDIER_CHECKER::display_rotation},
      {" DISP LSKEL %d vs %d; ", &SOLDIER_CHECKER::display_skeleton},
      {" DISP LXGRAD %d vs %d; ", &SOLDIER_CHECKER::display_x_gradient},
      {" DISP LZGRAD %d vs %d; ", &SOLDIER_CHECKER::display_z_gradient},
      {" IMPACT RSP %d vs %d; ", &SOLDIER_CHECKER::impact_response},
      {" IMPACT DIR %d vs %d; ", &SOLDIER_CHECKER::impact_direction},
      {" IMPACT MOM %d vs %d; ", &SOLDIER_CHECKER::impact_momentum},
      {" IMPACT MVE %d vs %d; ", &SOLDIER_CHECKER::impact_move},
      {" LOCO DPOS %d vs %d; ", &SOLDIER_CHECKER::loco_position_delta},
      {" LOCO DANG %d vs %d; ", &SOLDIER_CHECKER::loco_angle_delta},
      {" LOCO LPOS %d vs %d; ", &SOLDIER_CHECKER::loco_position},
      {" LOCO LOCANG %d vs %d; ", &SOLDIER_CHECKER::loco_angle},
      {" LOCO GID %d vs %d; ", &SOLDIER_CHECKER::loco_group_id},
      {" LOCO SID %d vs %d; ", &SOLDIER_CHECKER::loco_state_id},
  };
  std::string text;
  for (const WORD& word : words) {
    uint32_t a = mine.*word.field, b = other.*word.field;
    if (a != b) append_format(text, word.label, as_int(a), as_int(b));
  }
  text += "\n";
  return text;
}

std::string soldier_checker_text(const SOLDIER_CHECKER& c) {
  std::string text;
  append_format(text,
                "anm%d phys%d msc%d act%d ftg%d ttl%d\nDISP LPOS %d LLROT %d LSK %d LX %d LZ %d LIK %d\n"
                "IMPACT RS %d DR %d MOM %d MVE %d\nLOC DPOS %d DA %d LPOS %d LA %d GID %d SID %d\n",
                as_int(c.animation), as_int(c.physics), as_int(c.misc), as_int(c.action), as_int(c.fatigue),
                as_int(c.soldier_count), as_int(c.display_position), as_int(c.display_rotation),
                as_int(c.display_skeleton), as_int(c.display_x_gradient), as_int(c.display_z_gradient),
                as_int(c.display_ik), as_int(c.impact_response), as_int(c.impact_direction),
                as_int(c.impact_momentum), as_int(c.impact_move), as_int(c.loco_position_delta),
                as_int(c.loco_angle_delta), as_int(c.loco_position), as_int(c.loco_angle),
                as_int(c.loco_group_id), as_int(c.loco_state_id));
  static const char* const labels[22] = {"vm", "ps", "dr", "wp", "st", "opt", "pa", "sm", "sr", "oi", "c",
                                         "do", "bc", "rm", "sm", "dc", "sd",  "em", "im", "ad", "sc", "ag"};
  for (uint32_t i = 0; i < 22; ++i) {
    append_format(text, "%s%s %d", i ? " " : "", labels[i], as_int(c.state_words[i]));
  }
  text += "\n";
  return text;
}

std::string battle_checker_text(const BATTLE_CHECKER& mine, const BATTLE_CHECKER& other) {
  std::string text;
  append_format(text, "My checksum %d, vs %d\n", as_int(mine.battle_total), as_int(other.battle_total));
  struct WORD {
    const char* label;
    uint32_t BATTLE_CHECKER::*field;
  };
  static const WORD words[] = {
      {" - WEATHER difference, %d vs %d\n", &BATTLE_CHECKER::weather},
      {" - CALENDAR difference, %d vs %d\n", &BATTLE_CHECKER::calendar},
      {" - BATTLE MISC difference, %d vs %d\n", &BATTLE_CHECKER::battle_misc},
      {" - BATTLE UNITS difference, %d vs %d\n", &BATTLE_CHECKER::battle_units},
      {" - BUILDINGS difference, %d vs %d\n", &BATTLE_CHECKER::buildings},
  };
  for (const WORD& word : words) {
    if (mine.*word.field != other.*word.field) {
      append_format(text, word.label, as_int(mine.*word.field), as_int(other.*word.field));
    }
  }
  if (mine.battle_map != other.battle_map) {
    append_format(text, " - BATTLEMAP difference, %d vs %d\n", as_int(mine.battle_map),
                  as_int(other.battle_map));
    BATTLE_MAP* map = get_battle_map();
    for (uint32_t i = 0; i < BATTLE_MAP_COUNTERS; ++i) {
      append_format(text, "%s%d", i ? " " : "", map ? as_int(map->counters[i]) : 0);
    }
    text += "\n";
  }
  if (!(mine.physical_grid == other.physical_grid)) {
    text += " - PHYSICAL GRID difference, " + grid_text(mine.physical_grid, other.physical_grid);
    if (mine.physical_grid.total_objects != other.physical_grid.total_objects) {
      text += "TYPE TOTALS: ";
      if (BATTLE_OBJECT_GRID* grid = get_battle_object_grid()) {
        for (uint32_t type = 0; type < BATTLE_OBJECT_TYPES; ++type) {
          if (grid->type_count(type))
            append_format(text, "%d: %d  ", as_int(type), as_int(grid->type_count(type)));
        }
      }
      text += "\n";
    }
  }
  if (mine.rand != other.rand)
    text += " - RAND CHECKER difference " + random_difference_text(mine.rand, other.rand) + "\n";
  if (mine.dead_people != other.dead_people) {
    append_format(text, " - DEAD PEOPLE difference, %d vs %d\n", as_int(mine.dead_people),
                  as_int(other.dead_people));
  }
  if (mine.projectiles != other.projectiles) {
    append_format(text, " - PROJECTILES difference, %d vs %d\n", as_int(mine.projectiles),
                  as_int(other.projectiles));
  }
  if (!mine.soldiers.equals(other.soldiers)) {
    text += " - SOLDIER CHECKER difference: " + soldier_difference_text(mine.soldiers, other.soldiers);
  }
  if (mine.logging != other.logging) {
    append_format(text, " - LOGGING difference %d vs %d, check logs", as_int(mine.logging),
                  as_int(other.logging));
  }
  return text;
}

void GAME_CHECKSUMS::describe_differences(const GAME_CHECKSUMS& other, UNISTRING& text) const {
  std::string out;
  append_format(out, "Checksum %d vs %d\n", as_int(sum()), as_int(other.sum()));
  if (mask != other.mask) out += "Warning, checksum masks differ between game checkers being delta'd";
  if (!(data == other.data)) {
    out += "\nData checker: Data problem";
    if (data.data_source != other.data.data_source) out += "(data source)\n";
    if (data.anim_data != other.data.anim_data) out += "(anim data)\n";
    if (data.unit_db_data != other.data.unit_db_data) out += "(unit db data)\n";
  }
  if (campaign_total != other.campaign_total) {
    out += "\nCampaign checker: ";
    append_format(out, "My checksum %d, vs %d", as_int(campaign_total), as_int(other.campaign_total));
  }
  if (!battle.equals(other.battle)) out += "\nBattle checker: " + battle_checker_text(battle, other.battle);
  if (!(tick == other.tick)) {
    out += "\nTICK CHECKER: ";
    append_format(out, "My checksum %d (tick %d), vs %d (tick %d)", as_int(tick.tick_sum),
                  as_int(tick.tick_number), as_int(other.tick.tick_sum), as_int(other.tick.tick_number));
  }
  text = UNISTRING(out.c_str());
}

void GAME_CHECKSUMS::dump_differences(const GAME_CHECKSUMS& other, OUTPUT_FILE& file) const {
  const BATTLE_CHECKER& a = battle;
  const BATTLE_CHECKER& b = other.battle;
  write_text(file, battle_checker_text(a, b) + "\n\n");
  bool any = false;
  std::string text;
  WORLD* world = get_world();
  BATTLE* running = get_battle();
  if (a.weather != b.weather) {
    any = true;
    append_format(text, "Weather difference, %d vs %d\n", as_int(a.weather), as_int(b.weather));
    write_text(file, text);
    text.clear();
    if (world) world->weather.dump(file, mask);
  }
  if (a.calendar != b.calendar) {
    any = true;
    append_format(text, "Calendar difference, %d vs %d\n", as_int(a.calendar), as_int(b.calendar));
    write_text(file, text);
    text.clear();
  }
  if (a.battle_misc != b.battle_misc) {
    any = true;
    write_text(file, "MISC difference: ");
    if (running) running->misc_dump(file, mask);
  }
  if (a.battle_units != b.battle_units) {
    any = true;
    append_format(text, "Units difference, %d vs %d\n", as_int(a.battle_units), as_int(b.battle_units));
    write_text(file, text);
    text.clear();
    SOLDIER_CHECKER soldiers;
    for_each_army([&](uint32_t alliance, bool starts, const ARMY* army) {
      if (starts) {
        std::string line;
        append_format(line, "Alliance %d\n", as_int(alliance));
        write_text(file, line);
      } else {
        army->dump(file, mask, soldiers);
      }
    });
    write_text(file, soldier_checker_text(soldiers));
  }
  if (!(a.physical_grid == b.physical_grid)) {
    any = true;
    write_text(file, "Grid difference, " + grid_text(a.physical_grid, b.physical_grid));
  }
  if (a.dead_people != b.dead_people) {
    any = true;
    append_format(text, "Dead people difference, %d vs %d\n", as_int(a.dead_people), as_int(b.dead_people));
    write_text(file, text);
    text.clear();
    if (DEAD_SOLDIER_SET* dead = get_dead_soldier_set()) dead->dump(file, mask);
  }
  if (a.projectiles != b.projectiles) {
    any = true;
    append_format(text, "Projectiles difference, %d vs %d\n", as_int(a.projectiles), as_int(b.projectiles));
    write_text(file, text);
    text.clear();
    if (PROJECTILE_MANAGER* projectiles = get_projectile_manager()) projectiles->dump(file, mask);
  }
  if (a.logging != b.logging) {
    any = true;
    append_format(text, "Logging difference, %d vs %d\n", as_int(a.logging), as_int(b.logging));
    write_text(file, text);
    text.clear();
    if (PROJECTILE_MANAGER* projectiles = get_projectile_manager()) projectiles->dump(file, mask);
  }
  if (a.rand != b.rand) {
    any = true;
    write_text(file, "RAND CHECKER difference, " + random_difference_text(a.rand, b.rand) + "\n");
  }
  if (!a.soldiers.equals(b.soldiers)) {
    any = true;
    append_format(text, "Soldiers difference, %d vs %d\n", as_int(a.soldiers.sum()),
                  as_int(b.soldiers.sum()));
    write_text(file, text + soldier_difference_text(a.soldiers, b.soldiers));
    text.clear();
    for_each_army([&](uint32_t alliance, bool starts, const ARMY* army) {
      std::string line;
      if (starts) {
        append_format(line, "Alliance %d\n", as_int(alliance));
        write_text(file, line);
        return;
      }
      for (uint32_t u = 0; u < army->unit_count; ++u) {
        const UNIT& unit = army->units[u];
        line.clear();
        append_format(line, "UNIT %d, sum %d:\n", as_int(u), as_int(unit.compute_sync_sum(mask, nullptr)));
        write_text(file, line);
        for (uint32_t s = 0; s < unit.soldier_count; ++s) unit.soldiers[s].dump(file, mask);
      }
    });
  }
  if (!any) write_text(file, "Failed to locate the difference - why?\n");
}
