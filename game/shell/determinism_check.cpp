#include "game/shell/determinism_check.h"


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

}  // namespace

// ---------------------------------------------------------------------------
// Records.

void GAME_CHECKSUMS::reset() {
  clear();
  DATA_FINGERPRINT fingerprint;
  fingerprint.compute();
  data.data_source = fingerprint.combined;
  data.anim_data = animation_pack_data_checksum;
  data.data_total = check_fold({data.data_source, data.anim_data, data.unit_db_data});
  tick = TICK_CHECKER();
}

uint32_t GAME_CHECKSUMS::sum() const {
  uint32_t stamp = sync_checksum_mix(sync_checksum_mix_card16(network_stamp.stamp_b, network_stamp.stamp_a),
                                     network_stamp.stamp_c);
  return check_fold({data.data_total, campaign_total, battle.battle_total, tick.tick_sum, stamp});
}

bool GAME_CHECKSUMS::equals(const GAME_CHECKSUMS& other) const {
  return data == other.data && campaign_total == other.campaign_total && battle.equals(other.battle) &&
         tick == other.tick;
}

// ---------------------------------------------------------------------------
// Computing.

void compute_battle_checker(BATTLE_CHECKER& checker, uint32_t mask, const SYNC_CHECK_OBJECTS& objects) {
  checker.clear();
  if (objects.battle_running == 0) return;
  checker.rand = get_campaign_random().state;
  for (uint32_t i = 0; i < objects.count; ++i) objects.objects[i]->fold_checksums(checker, mask);
  checker.logging = 0;
  checker.battle_total =
      check_fold({checker.weather, checker.calendar, checker.battle_misc, checker.battle_units,
                  checker.physical_grid.sum(), sync_checksum_mix(0, checker.rand), checker.dead_people,
                  checker.projectiles, checker.buildings, checker.battle_map, checker.soldiers.sum()});
}

void write_check_part(const SYNC_CHECK_OBJECTS& objects, CHECK_PART part, OUTPUT_FILE& file, uint32_t mask,
                      SOLDIER_CHECKER& soldiers) {
  for (uint32_t i = 0; i < objects.count; ++i) objects.objects[i]->write_check_part(part, file, mask, soldiers);
}

bool append_check_detail(const SYNC_CHECK_OBJECTS& objects, CHECK_PART part, std::string& text) {
  bool owned = false;
  for (uint32_t i = 0; i < objects.count; ++i) owned = objects.objects[i]->append_check_detail(part, text) || owned;
  return owned;
}

void MENU_GAME_SETUP::compute_step() {
  const SYNC_CHECK_OBJECTS objects = game_sync_check_objects();
  if (objects.battle_running != 0) {
    compute_battle_checker(check_record.battle, check_mask, objects);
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
      write_full_battle_log(check_record, check_log, check_mask, objects);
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
  checker.tick_sum = check_fold({checker.tick_sum, tick.milliseconds, tick.queue_count});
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

std::string battle_checker_text(const BATTLE_CHECKER& mine, const BATTLE_CHECKER& other,
                                const SYNC_CHECK_OBJECTS& objects) {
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
    // The map's counters; zeros while there is no battle map.
    if (!append_check_detail(objects, CHECK_PART_BATTLE_MAP, text)) {
      for (uint32_t i = 0; i < BATTLE_MAP_COUNTERS; ++i) append_format(text, "%s%d", i ? " " : "", 0);
    }
    text += "\n";
  }
  if (!(mine.physical_grid == other.physical_grid)) {
    text += " - PHYSICAL GRID difference, " + grid_text(mine.physical_grid, other.physical_grid);
    if (mine.physical_grid.total_objects != other.physical_grid.total_objects) {
      text += "TYPE TOTALS: ";
      append_check_detail(objects, CHECK_PART_GRID, text);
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
  if (!battle.equals(other.battle)) {
    out += "\nBattle checker: " + battle_checker_text(battle, other.battle, game_sync_check_objects());
  }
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
  const SYNC_CHECK_OBJECTS objects = game_sync_check_objects();
  write_text(file, battle_checker_text(a, b, objects) + "\n\n");
  bool any = false;
  std::string text;
  SOLDIER_CHECKER listed;
  if (a.weather != b.weather) {
    any = true;
    append_format(text, "Weather difference, %d vs %d\n", as_int(a.weather), as_int(b.weather));
    write_text(file, text);
    text.clear();
    write_check_part(objects, CHECK_PART_WEATHER, file, mask, listed);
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
    write_check_part(objects, CHECK_PART_BATTLE_MISC, file, mask, listed);
  }
  if (a.battle_units != b.battle_units) {
    any = true;
    append_format(text, "Units difference, %d vs %d\n", as_int(a.battle_units), as_int(b.battle_units));
    write_text(file, text);
    text.clear();
    SOLDIER_CHECKER soldiers;
    write_check_part(objects, CHECK_PART_UNITS, file, mask, soldiers);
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
    write_check_part(objects, CHECK_PART_DEAD_PEOPLE, file, mask, listed);
  }
  if (a.projectiles != b.projectiles) {
    any = true;
    append_format(text, "Projectiles difference, %d vs %d\n", as_int(a.projectiles), as_int(b.projectiles));
    write_text(file, text);
    text.clear();
    write_check_part(objects, CHECK_PART_PROJECTILES, file, mask, listed);
  }
  if (a.logging != b.logging) {
    any = true;
    append_format(text, "Logging difference, %d vs %d\n", as_int(a.logging), as_int(b.logging));
    write_text(file, text);
    text.clear();
    write_check_part(objects, CHECK_PART_PROJECTILES, file, mask, listed);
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
    write_check_part(objects, CHECK_PART_UNIT_SOLDIERS, file, mask, listed);
  }
  if (!any) write_text(file, "Failed to locate the difference - why?\n");
}
